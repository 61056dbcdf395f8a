#include "chips/families/AT_Module.h"

#include "chips/families/JedecCommands.h"
#include "hardware/Timing.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cstdio>

namespace {

// The erase poll compares DQ2, which the datasheets do not toggle (only DQ6):
// the poll ends at once, and the 200 ms before the generic erase's check cover
// the 20 to 50 ms erase.
constexpr uint8_t kToggleBit = 0x04;
// The program's documented erase limit for this family, kept: only a bit that
// kept toggling would reach it, never a part that erases in 20 to 50 ms.
constexpr int16_t kEraseSeconds = 64;
// 301 µs after the last byte: longer than the byte-load window (150 µs Atmel,
// 200 µs SST and Winbond), so the chip has ended the load and is programming
// before the first poll.
constexpr int16_t kPageLoadTicks = TicksIn(301);
static_assert(kPageLoadTicks == 359, "the page load's tick count");
// 50 ms after the ID exit: five times the parts' 10 ms write cycle (tWC), so
// that a chip that took the exit for a write has finished it before the next
// read.
constexpr unsigned kLeaveIdMs = 50;

// A command cycle that clears A16-A19 after the low address byte.
void CommandCyclePageZero(const BoardAccess& board, uint16_t address, uint8_t value)
{
    OutTick(board.base + kPortB, static_cast<uint8_t>(address >> 8));
    OutTick(board.base + kPortC, static_cast<uint8_t>(address));
    OutTick(board.base + kPortA, 0x00);
    OutTick(board.DataPort(), value);
}

// Without real-time priority the scheduler may pause the program for longer
// than the chip waits for the next byte of a page; says so once per run.
void WarnIfPageLoadsCanBeTorn()
{
    static bool warned = false;
    if (warned || HoldsRealtime())
        return;
    warned = true;
    std::fflush(stdout);
    std::fputs("Warnung: ohne Echtzeit-Priorität (SCHED_FIFO) kann der Scheduler das Laden einer Seite "
               "unterbrechen; die Seite wird dann unvollständig geschrieben. Abhilfe: als root starten oder "
               "die Fähigkeit cap_sys_nice setzen.\n",
               stderr);
}

} // namespace

void AT_Module::Reset(const BoardAccess& board) { LeaveIdMode(board); }

bool AT_Module::EraseChip(const BoardAccess& board, const FlashInfo&, const char*& error)
{
    Unlock(board, 0x80);
    Unlock(board, 0x10);
    return PassUp(WaitUntilToggleStops(board, kToggleBit, kEraseSeconds), error);
}

bool AT_Module::WritePage(const BoardAccess& board, const FlashInfo& info, const uint8_t* data, uint32_t address,
                          const char*&)
{
    return LoadPages(board, info, data, address, kWritePageBytes, true);
}

bool AT_Module::WriteBlock(const BoardAccess& board, const FlashInfo& info, const uint8_t* data, uint32_t address,
                           const char*&)
{
    return LoadPages(board, info, data, address, kWriteBlockBytes, true);
}

bool AT_Module::RewriteUnit(const BoardAccess& board, const FlashInfo& info, const EraseUnit& unit, const uint8_t* data,
                            const char*& error)
{
    Reset(board);
    if (LoadPages(board, info, data, unit.first, unit.bytes, true))
        return true;
    error = "Timeout";
    return false;
}

// The load of an unprotected chip: the bytes alone, without AA/55/A0, so that
// the protection stays off (a protected chip ignores them).
bool AT_Module::LoadPage(const BoardAccess& board, const FlashInfo& info, const uint8_t* data, uint32_t address)
{
    return LoadPages(board, info, data, address, kWritePageBytes, false);
}

// Each load takes the part of its page that lies inside the chip, then polls
// its last byte.
bool AT_Module::LoadPages(const BoardAccess& board, const FlashInfo& info, const uint8_t* data, uint32_t address,
                          uint32_t bytes, bool unlocked)
{
    uint32_t page = std::min(PageWriteBytes(info), bytes);
    if (unlocked)
        WarnIfPageLoadsCanBeTorn();
    for (uint32_t at = 0; at < bytes; at += page) {
        uint32_t count = BytesInChip(info, address + at, page);
        if (count == 0)
            return true;
        DisableInterrupts();
        if (unlocked)
            Unlock(board, 0xA0);
        for (uint32_t i = 0; i < count; ++i)
            WriteChipByte(board, address + at + i, data[at + i]);
        WaitTicks(kPageLoadTicks);
        EnableInterrupts();
        if (!PassUp(PollUntilEqual(board, data[at + count - 1])))
            return false;
    }
    return true;
}

void Atmel_Module::EnterIdMode(const BoardAccess& board)
{
    Unlock(board, 0x90);
    WaitTicks(kCommandSettleTicks);
}

// The datasheets' three-byte exit: a lone F0 would be a page load on a chip
// whose protection is off, and this runs before every read.
void Atmel_Module::LeaveIdMode(const BoardAccess& board)
{
    Unlock(board, 0xF0);
    SleepMs(kLeaveIdMs);
}

void SST_Module::EnterIdMode(const BoardAccess& board)
{
    Unlock(board, 0x80);
    CommandCyclePageZero(board, 0x5555, 0xAA);
    CommandCyclePageZero(board, 0x2AAA, 0x55);
    CommandCyclePageZero(board, 0x5555, 0x60);
    WaitTicks(kCommandSettleTicks);
}

void SST_Module::LeaveIdMode(const BoardAccess& board)
{
    Unlock(board, 0xF0);
    WaitTicks(kCommandSettleTicks);
}
