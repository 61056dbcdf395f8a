#pragma once

#include "hardware/Timing.h"
#include "platform/PortMap.h"

#include <cstdint>

// Names the programmer board: IDE register base, board revision, socket.
struct BoardAccess {
    uint16_t base;
    int16_t hardware; // 3 RevD, 4 RevE, 5 RevF
    int16_t socket;   // 0 DIP32, 1 PLCC32

    uint16_t DataPort() const { return static_cast<uint16_t>(base + kDataDip32 + socket); }
};

constexpr int16_t kRevD = 3;
constexpr int16_t kRevE = 4;
constexpr int16_t kRevF = 5;
constexpr int16_t kSocketDip32 = 0;
constexpr int16_t kSocketPlcc32 = 1;
// Names of the revisions kRevD to kRevF.
constexpr const char* kRevisionNames[] = {"RevD", "RevE", "RevF"};

// "DIP32" or "PLCC32".
inline const char* SocketName(int16_t socket) { return kSocketNames[socket == kSocketDip32 ? 0 : 1]; }

// IDE register base of port number 0 to 3; 0 for any other number.
uint16_t PortBase(long number);
// Port number of a base, for messages; 0 for a base not in the table.
int PortNumber(uint16_t base);

// The wait after every write to a board port and before every read from one:
// longer than the 600 ns cycle of IDE PIO mode 0, the slowest mode.
constexpr int16_t kPortTicks = TicksIn(0.84);
static_assert(kPortTicks == 1, "one tick per port access");

// Writes a board port and waits one tick, as every port access of the
// program does.
void OutTick(uint16_t port, uint8_t value);

bool ProbeBoard(uint16_t base);
void InitPio(uint16_t base);
void SetReadAdr(uint16_t base, int16_t hardware, int16_t socket, uint32_t address);
void WriteChipByte(uint16_t base, int16_t hardware, int16_t socket, uint32_t address, uint8_t value);
uint8_t ReadChipByte(uint16_t base, int16_t hardware, int16_t socket, uint32_t address);
// One write cycle at A0-A15; port A is left as it is.
void WriteCommandCycle(const BoardAccess& board, uint16_t address, uint8_t value);

// The same cycles taking the board record.
inline void WriteChipByte(const BoardAccess& board, uint32_t address, uint8_t value)
{
    WriteChipByte(board.base, board.hardware, board.socket, address, value);
}
inline uint8_t ReadChipByte(const BoardAccess& board, uint32_t address)
{
    return ReadChipByte(board.base, board.hardware, board.socket, address);
}
