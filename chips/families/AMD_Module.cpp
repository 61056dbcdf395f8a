#include "chips/families/AMD_Module.h"

#include "chips/families/JedecCommands.h"
#include "hardware/Progress.h"
#include "hardware/Timing.h"
#include "platform/MakerCodes.h"
#include "platform/Platform.h"
#include "support/Diag.h"

#include <cstdio>

namespace {

constexpr uint8_t kCommandPage = 0x04; // port A during commands: A18
constexpr uint8_t kToggleBit = 0x40;   // DQ6 toggles while the chip erases
// The Am29F040B datasheet's maximum chip erase time, 64 s (8 s typical).
constexpr int16_t kEraseSeconds = 64;
constexpr int64_t kEraseTypicalMs = 8000;
// The Am29F040B datasheet's maximum sector erase time, 8 s (1 s typical).
constexpr int16_t kSectorEraseSeconds = 8;
// 200 ms before the first poll: no datasheet asks for it (DQ6 toggles from the
// last command cycle on); it only spares the polls of the first 200 ms.
constexpr unsigned kErasePauseMs = 200;

// One byte program with port A already on the command page: unlock, A0, the
// byte, then data polling until it reads back.
PollOutcome ProgramOne(const BoardAccess& board, const UnlockAddresses& at, uint32_t address, uint8_t value)
{
    DisableInterrupts();
    Unlock(board, 0xA0, at);
    WriteChipByte(board, address, value);
    EnableInterrupts();
    return PollUntilEqual(board, value);
}

} // namespace

void AMD_Module::Reset(const BoardAccess& board)
{
    OutTick(board.base + kPortA, 0x00);
    OutTick(board.DataPort(), 0xF0);
    WaitTicks(kCommandSettleTicks);
}

void AMD_Module::EnterIdMode(const BoardAccess& board)
{
    OutTick(board.base + kPortA, kCommandPage);
    Unlock(board, 0x90);
    WaitTicks(kCommandSettleTicks);
}

bool AMD_Module::EraseChip(const BoardAccess& board, const FlashInfo& info, const char*& error)
{
    const UnlockAddresses& at = UnlockAddressesOf(info);
    OutTick(board.base + kPortA, kCommandPage);
    Unlock(board, 0x80, at);
    Unlock(board, 0x10, at);
    std::printf("Wartezeit typisch 8 Sekunden, maximal 64\n");
    std::fflush(stdout);
    ProgressWait wait("Löschen", kEraseTypicalMs, kEraseSeconds * 1000);
    SleepMs(kErasePauseMs);
    return PassUp(WaitUntilToggleStops(board, kToggleBit, kEraseSeconds), error);
}

bool AMD_Module::WriteBlock(const BoardAccess& board, const FlashInfo& info, const uint8_t* data, uint32_t address,
                            const char*&)
{
    uint32_t count = BytesInChip(info, address, 128);
    const UnlockAddresses& at = UnlockAddressesOf(info);
    OutTick(board.base + kPortA, kCommandPage);
    for (uint32_t i = 0; i < count; ++i)
        if (!PassUp(ProgramOne(board, at, address + i, data[i])))
            return false;
    return true;
}

bool AMD_Module::EraseOneUnit(const BoardAccess& board, const FlashInfo& info, const EraseUnit& unit,
                              const char*& error)
{
    if (info.erase.kind == EraseKind::WholeChip)
        return EraseChip(board, info, error);
    const UnlockAddresses& at = UnlockAddressesOf(info);
    OutTick(board.base + kPortA, kCommandPage);
    DisableInterrupts();
    Unlock(board, 0x80, at);
    WriteCommandCycle(board, at.first, 0xAA);
    WriteCommandCycle(board, at.second, 0x55);
    WriteChipByte(board, unit.first, info.erase.command);
    EnableInterrupts();
    return PassUp(WaitUntilToggleStops(board, kToggleBit, kSectorEraseSeconds), error);
}

bool AMD_Module::ProgramByte(const BoardAccess& board, const FlashInfo& info, uint32_t address, uint8_t value,
                             const char*& error)
{
    OutTick(board.base + kPortA, kCommandPage);
    return PassUp(ProgramOne(board, UnlockAddressesOf(info), address, value), error);
}

uint16_t AMIC_Module::ReadId(const BoardAccess& board)
{
    uint16_t longStyle = FlashModule::ReadId(board);
    Reset(board);
    Unlock(board, 0x90, kUnlock11Bit);
    uint16_t shortStyle = ReadIdCodes(board, 0);
    LeaveIdMode(board);
    TraceOut(" l(%04x)", longStyle);
    TraceOut(DIAG_CONTINUE_LINE " s(%04x)\n", shortStyle);
    if (longStyle == shortStyle)
        return longStyle;
    // A chip that compares A0-A11 misses the 0x2AAA cycle and answers the
    // 11-bit style only.
    const FlashInfo* info = FindInfo(shortStyle);
    return info != nullptr && info->unlock == UnlockStyle::Short11Bit ? shortStyle : 0;
}

uint16_t EON_Module::ReadId(const BoardAccess& board)
{
    DisableInterrupts();
    Reset(board);
    EnterIdMode(board);
    uint16_t id = ReadIdCodes(board, 0);
    // A continuation code as maker byte (with or without one as device byte
    // too): the codes follow at 0x100 and 0x101.
    if ((id & 0xFF) == kMakerContinuation)
        id = ReadIdCodes(board, 1);
    LeaveIdMode(board);
    EnableInterrupts();
    return id;
}
