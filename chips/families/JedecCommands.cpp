#include "chips/families/JedecCommands.h"

#include "hardware/Timing.h"
#include "platform/Platform.h"

namespace {

// A byte or a page takes at most 300 us (the 29F parts) or 10 ms (the
// page-write parts) to program; 5 s only ends a chip that never finishes.
constexpr int16_t kProgramSeconds = 5;

// Two reads of the chip a tick apart agree in the bits of mask.
bool ToggleBitSteady(const BoardAccess& board, uint8_t mask)
{
    WaitTicks(1);
    uint8_t first = PortIn(board.DataPort()) & mask;
    WaitTicks(1);
    uint8_t second = PortIn(board.DataPort()) & mask;
    return first == second;
}

} // namespace

void Unlock(const BoardAccess& board, uint8_t command, const UnlockAddresses& at)
{
    WriteCommandCycle(board, at.first, 0xAA);
    WriteCommandCycle(board, at.second, 0x55);
    WriteCommandCycle(board, at.first, command);
}

bool WaitUntilToggleStops(const BoardAccess& board, uint8_t mask, int16_t seconds, const char*& error)
{
    TimeoutStart(seconds);
    while (!ToggleBitSteady(board, mask))
        if (TimeoutExpired())
            break;
    if (TimeoutExpired()) {
        error = "Timeout";
        return false;
    }
    return true;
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
