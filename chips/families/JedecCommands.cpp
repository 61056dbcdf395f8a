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

PollOutcome WaitUntilToggleStops(const BoardAccess& board, uint8_t mask, int16_t seconds)
{
    return PollWithin(seconds, [&] { return ToggleBitSteady(board, mask) ? kChipDone : kChipBusy; });
}

PollOutcome PollUntilEqual(const BoardAccess& board, uint8_t expected)
{
    return PollWithin(kProgramSeconds, [&] {
        WaitTicks(1);
        return PortIn(board.DataPort()) == expected ? kChipDone : kChipBusy;
    });
}
