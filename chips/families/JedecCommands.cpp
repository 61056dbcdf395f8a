#include "chips/families/JedecCommands.h"

#include "hardware/Timing.h"
#include "platform/Platform.h"

namespace {
constexpr int16_t kProgramSeconds = 5;
}

void Unlock(const BoardAccess& board, uint8_t command, const UnlockAddresses& at)
{
    WriteCommandCycle(board, at.first, 0xAA);
    WriteCommandCycle(board, at.second, 0x55);
    WriteCommandCycle(board, at.first, command);
}

bool ToggleBitSteady(const BoardAccess& board, uint8_t mask)
{
    WaitTicks(1);
    uint8_t first = PortIn(board.DataPort()) & mask;
    WaitTicks(1);
    uint8_t second = PortIn(board.DataPort()) & mask;
    return first == second;
}

bool PollUntilEqual(const BoardAccess& board, uint8_t expected)
{
    TimeoutStart(kProgramSeconds);
    for (;;) {
        WaitTicks(1);
        if (PortIn(board.DataPort()) == expected || TimeoutExpired())
            break;
    }
    return !TimeoutExpired();
}
