#include "support/Diag.h"

#include <cstdarg>
#include <cstdio>

int16_t debugLevel = 0;
bool quietFlag = false;

namespace {

void LevelOut(int level, const char* format, va_list args)
{
    if (debugLevel < level)
        return;
    // Whatever standard output holds comes first, so a log of both streams
    // keeps their order.
    std::fflush(stdout);
    if (format[0] == DIAG_CONTINUE_LINE[0])
        ++format;
    else
        std::fputs(level == 0 ? "e " : level == 2 ? "w " : "t ", stderr);
    std::fflush(stderr);
    std::vfprintf(stderr, format, args);
    std::fflush(stderr);
}

} // namespace

#define BRENNER_LEVEL_OUT(function, level)                                                                             \
    void function(const char* format, ...)                                                                             \
    {                                                                                                                  \
        va_list args;                                                                                                  \
        va_start(args, format);                                                                                        \
        LevelOut(level, format, args);                                                                                 \
        va_end(args);                                                                                                  \
    }

BRENNER_LEVEL_OUT(ErrorOut, 0)
BRENNER_LEVEL_OUT(TraceOut, 1)
BRENNER_LEVEL_OUT(WarnOut, 2)
BRENNER_LEVEL_OUT(TraceOut3, 3)
BRENNER_LEVEL_OUT(TraceOut4, 4)
BRENNER_LEVEL_OUT(TraceOut5, 5)
BRENNER_LEVEL_OUT(TraceOut6, 6)

void InfoOut(const char* format, ...)
{
    if (quietFlag)
        return;
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
}
