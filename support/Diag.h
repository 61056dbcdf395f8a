#pragma once

#include <cstdint>

// Levelled diagnostic output. A format that starts with the byte 0x01 continues
// the current line: the byte is dropped and no prefix is written.
extern int16_t debugLevel;
extern bool quietFlag;

#define BRENNER_PRINTF(fmt, args) __attribute__((format(printf, fmt, args)))

// The byte 0x01 that starts a format continuing the current trace line, as a
// literal to put in front of one: TraceOut(DIAG_CONTINUE_LINE " %02x", byte).
#define DIAG_CONTINUE_LINE "\x01"

// The support library's documented family of levels and the quiet switch: the
// program itself prints through TraceOut and WarnOut only.
void InfoOut(const char* format, ...) BRENNER_PRINTF(1, 2);
void ErrorOut(const char* format, ...) BRENNER_PRINTF(1, 2);
void TraceOut(const char* format, ...) BRENNER_PRINTF(1, 2);
void WarnOut(const char* format, ...) BRENNER_PRINTF(1, 2);
void TraceOut3(const char* format, ...) BRENNER_PRINTF(1, 2);
void TraceOut4(const char* format, ...) BRENNER_PRINTF(1, 2);
void TraceOut5(const char* format, ...) BRENNER_PRINTF(1, 2);
void TraceOut6(const char* format, ...) BRENNER_PRINTF(1, 2);

// True when a message of that level would be printed; lets hot loops skip
// formatting altogether.
inline bool DiagEnabled(int level) { return debugLevel >= level; }
