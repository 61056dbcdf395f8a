#include "chips/families/I28_Module.h"

#include "chips/catalogue/EraseUnits.h"
#include "chips/families/IntelCommands.h"
#include "hardware/Progress.h"
#include "hardware/Timing.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr uint8_t kA17 = 0x02; // port A bit of address line A17
// A block erases in about 2.4 s (the 112 KB main block; 0.8 s a boot or
// parameter block, datasheet 290406); 10 s ends only a chip that never does.
constexpr int16_t kBlockEraseSeconds = 10;
constexpr int64_t kMainBlockEraseMs = 2400;
constexpr int64_t kSmallBlockEraseMs = 800;
constexpr uint32_t kMainBlockBytes = 0x1C000;
// A byte programs in about 10 µs; 15.9 µs between polls, the status command's
// two ticks included, so the first poll mostly finds it ready, and 100 polls
// (1.6 ms) end a byte that never finishes.
constexpr int16_t kProgramPollTicks = TicksIn(15.9) - 2 * kPortTicks;
static_assert(kProgramPollTicks == 17, "the status poll's tick count");
constexpr int kProgramPolls = 100;

// The error bits stay set until this command, also from an earlier run: it
// goes before every program and erase, never into detection.
constexpr uint8_t kClearStatus = 0x50;

constexpr uint8_t kReady = 0x80;
constexpr uint8_t kProgramError = 0x10;
constexpr uint8_t kNoVpp = 0x08;
constexpr uint8_t kEraseRefused = 0xA0;
constexpr uint8_t kProgramRefused = 0x90;

constexpr const char* kNoVppText = "keine 12V Programmierspannung";
constexpr const char* kBootLockedText = "Bootblock Schreibschutz (JP1 überprüfen!)";

struct Block {
    const char* name;
    uint32_t first;
    uint32_t last;
};

// The chip's blocks in erase order, the boot block last, with the names the
// erase reports them by.
std::vector<Block> BlocksOf(const FlashInfo& info)
{
    static const char* const kNames[] = {"MainBlock", "Par1Block", "Par2Block", "BootBlock"};
    std::vector<EraseUnit> units = EraseUnitsOf(info);
    if (info.erase.kind == EraseKind::BootBottom)
        std::reverse(units.begin(), units.end());
    std::vector<Block> blocks;
    for (const EraseUnit& unit : units) {
        size_t index = blocks.size();
        const char* name = units.size() == 4 ? kNames[index] : unit.boot ? "BootBlock" : "Block";
        blocks.push_back(Block{name, unit.first, unit.first + unit.bytes - 1});
    }
    return blocks;
}

// The address lies in the chip's boot block.
bool InBootBlock(const FlashInfo& info, uint32_t address) { return EraseUnitAt(info, address).boot; }

// The status command, then one more tick (1.7 µs in all) before the status
// is read, the board's margin before any data read.
uint8_t ReadStatus(const BoardAccess& board)
{
    OutTick(board.DataPort(), 0x70);
    WaitTicks(kPortTicks);
    return PortIn(board.DataPort());
}

// What the status after a block erase says: done, or the cause of a refusal.
PollOutcome EraseStatus(const FlashInfo& info, const Block& block, uint8_t status)
{
    if (!(status & kReady))
        return kChipBusy;
    if (status == kReady)
        return kChipDone;
    if (status & kNoVpp)
        return Refusal(kNoVppText);
    if (status == kEraseRefused && InBootBlock(info, block.first))
        return Refusal(kBootLockedText);
    return Refusal("unbekannter Fehler");
}

PollOutcome EraseBlock(const BoardAccess& board, const FlashInfo& info, const Block& block)
{
    OutTick(board.base + kPortC, static_cast<uint8_t>(block.first));
    OutTick(board.base + kPortB, static_cast<uint8_t>(block.first >> 8));
    OutTick(board.base + kPortA, static_cast<uint8_t>((block.first >> 16 & 0x0F) | kA17));
    OutTick(board.DataPort(), kClearStatus);
    OutTick(board.DataPort(), 0x20);
    OutTick(board.DataPort(), 0xD0);
    ProgressWait wait("Löschen",
                      block.last - block.first + 1 >= kMainBlockBytes ? kMainBlockEraseMs : kSmallBlockEraseMs,
                      kBlockEraseSeconds * 1000);
    PollOutcome outcome = PollWithin(kBlockEraseSeconds, [&] { return EraseStatus(info, block, ReadStatus(board)); });
    wait.End();
    if (outcome.Done())
        std::printf("%s(0x%05lx-0x%05lx) gelöscht\n", block.name, static_cast<unsigned long>(block.first),
                    static_cast<unsigned long>(block.last));
    return outcome;
}

// What the status after a program cycle says: done (ready without program
// error), a refusal for no programming voltage or a locked boot block, or
// busy, a program error included, until the polls run out.
PollOutcome ProgramStatus(const FlashInfo& info, uint32_t address, uint8_t status)
{
    if (status & kNoVpp)
        return Refusal(kNoVppText);
    if (status == kProgramRefused && InBootBlock(info, address))
        return Refusal(kBootLockedText);
    return (status & (kReady | kProgramError)) == kReady ? kChipDone : kChipBusy;
}

// Polls the status after a program cycle. A byte still not done after the
// last poll fails alone ("Timeout", or "unbekannter Fehler" for a program
// error): unlike a watch, 1.6 ms per page costs the write little, so it goes
// on with the next page.
PollOutcome ProgramDone(const BoardAccess& board, const FlashInfo& info, uint32_t address)
{
    uint8_t status = 0;
    PollOutcome outcome = PollTimes(kProgramPolls, [&] {
        WaitTicks(kProgramPollTicks);
        status = ReadStatus(board);
        return ProgramStatus(info, address, status);
    });
    if (outcome.state == PollState::TimedOut)
        return Refusal(status & kReady ? "unbekannter Fehler" : "Timeout");
    return outcome;
}

} // namespace

void I28_Module::Reset(const BoardAccess& board)
{
    OutTick(board.base + kPortA, kA17);
    OutTick(board.DataPort(), 0xFF);
    OutTick(board.DataPort(), 0x00);
}

void I28_Module::EnterIdMode(const BoardAccess& board) { EnterIntelIdMode(board); }

bool I28_Module::EraseChip(const BoardAccess& board, const FlashInfo& info, const char*& error)
{
    for (const Block& block : BlocksOf(info))
        if (!PassUp(EraseBlock(board, info, block), error))
            return false;
    return true;
}

bool I28_Module::WriteBlock(const BoardAccess& board, const FlashInfo& info, const uint8_t* data, uint32_t address,
                            const char*& error)
{
    uint32_t count = BytesInChip(info, address, 128);
    for (uint32_t i = 0; i < count; ++i)
        if (data[i] != 0xFF && !ProgramByte(board, info, address + i, data[i], error))
            return false;
    return true;
}

bool I28_Module::ProgramByte(const BoardAccess& board, const FlashInfo& info, uint32_t address, uint8_t value,
                             const char*& error)
{
    WriteChipByte(board, address + info.programOffset, kClearStatus);
    DisableInterrupts();
    OutTick(board.DataPort(), 0x40);
    OutTick(board.DataPort(), value);
    EnableInterrupts();
    return PassUp(ProgramDone(board, info, address), error);
}

bool I28_Module::EraseOneUnit(const BoardAccess& board, const FlashInfo& info, const EraseUnit& unit,
                              const char*& error)
{
    for (const Block& block : BlocksOf(info))
        if (block.first == unit.first)
            return PassUp(EraseBlock(board, info, block), error);
    return FlashModule::EraseOneUnit(board, info, unit, error);
}
