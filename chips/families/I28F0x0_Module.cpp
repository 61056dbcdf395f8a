#include "chips/families/I28F0x0_Module.h"

#include "chips/families/IntelCommands.h"
#include "hardware/Progress.h"
#include "hardware/Timing.h"
#include "platform/Platform.h"

namespace {

// The limits of the datasheets' Quick-Pulse Programming and Quick-Erase
// algorithms: 25 program pulses per byte, 1000 erase pulses of 10 ms.
constexpr int kProgramPulses = 25;
constexpr int kExtraErasePulses = 1000;
constexpr unsigned kErasePulseMs = 10;
// The whole erase takes about 1 s (28F010 datasheet).
constexpr int64_t kEraseTypicalMs = 1000;
// The 10 µs program pulse (tWHWH1): 10.1 µs with the tick after the data
// write, until the verify command ends it.
constexpr int16_t kProgramPulseTicks = TicksIn(10.1) - kPortTicks;
// Write recovery before a read (tWHGL, 6 µs): 7.5 µs with the ticks after the
// verify command and before the read.
constexpr int16_t kVerifyRecoveryTicks = TicksIn(7.5) - 2 * kPortTicks;
static_assert(kProgramPulseTicks == 11 && kVerifyRecoveryTicks == 7, "the pulse and recovery tick counts");

// Writes a verify command and reads the byte it presents.
uint8_t VerifyRead(const BoardAccess& board, uint8_t command)
{
    OutTick(board.DataPort(), command);
    WaitTicks(kVerifyRecoveryTicks);
    WaitTicks(kPortTicks);
    return PortIn(board.DataPort());
}

void ErasePulse(const BoardAccess& board, uint32_t address)
{
    ReadChipByte(board, address); // sets the address ports
    OutTick(board.DataPort(), 0x20);
    OutTick(board.DataPort(), 0x20);
    SleepMs(kErasePulseMs);
}

// Up to 25 program pulses until the byte verifies.
bool PulseByte(const BoardAccess& board, uint32_t address, uint8_t value)
{
    for (int pulse = 0; pulse < kProgramPulses; ++pulse) {
        DisableInterrupts();
        WriteChipByte(board, address, 0x40);
        OutTick(board.DataPort(), value);
        EnableInterrupts();
        WaitTicks(kProgramPulseTicks);
        if (VerifyRead(board, 0xC0) == value)
            return true;
    }
    return false;
}

} // namespace

void I28F0x0_Module::Reset(const BoardAccess& board)
{
    OutTick(board.DataPort(), 0xFF);
    OutTick(board.DataPort(), 0xFF);
    OutTick(board.DataPort(), 0x00);
    OutTick(board.DataPort(), 0x00);
}

void I28F0x0_Module::EnterIdMode(const BoardAccess& board) { EnterIntelIdMode(board); }

// Verification resumes at the address that needed another pulse; the extra
// pulses are counted over the whole chip.
bool I28F0x0_Module::EraseChip(const BoardAccess& board, const FlashInfo& info, const char*& error)
{
    OutTick(board.base + kPortA, 0x00);
    OutTick(board.base + kPortB, 0x00);
    OutTick(board.base + kPortC, 0x00);
    uint32_t end = ChipBytes(info);
    uint32_t address = 0;
    int extraPulses = 0;
    bool erased = true;
    ProgressWait wait("Löschen", kEraseTypicalMs, (kExtraErasePulses + 1) * int64_t{kErasePulseMs});
    ErasePulse(board, address);
    while (address < end) {
        ProgressTick();
        if (VerifyRead(board, 0xA0) == 0xFF) {
            ReadChipByte(board, ++address);
        } else if (++extraPulses <= kExtraErasePulses) {
            ErasePulse(board, address);
        } else {
            error = "timeout";
            erased = false;
            break;
        }
    }
    OutTick(board.DataPort(), 0x00);
    return erased;
}

bool I28F0x0_Module::WriteBlock(const BoardAccess& board, const FlashInfo& info, const uint8_t* data, uint32_t address,
                                const char*&)
{
    bool anyVerified = false;
    uint32_t count = BytesInChip(info, address, 128);
    for (uint32_t i = 0; i < count; ++i)
        anyVerified = PulseByte(board, address + i, data[i]) || anyVerified;
    return anyVerified;
}

bool I28F0x0_Module::ProgramByte(const BoardAccess& board, const FlashInfo&, uint32_t address, uint8_t value,
                                 const char*& error)
{
    if (PulseByte(board, address, value))
        return true;
    error = "Byte nach 25 Programmierimpulsen nicht verifiziert";
    return false;
}

bool I28F0x0_Module::EraseOneUnit(const BoardAccess& board, const FlashInfo& info, const EraseUnit& unit,
                                  const char*& error)
{
    if (unit.first != 0 || unit.bytes != ChipBytes(info))
        return FlashModule::EraseOneUnit(board, info, unit, error);
    uint8_t zeros[kWritePageBytes] = {};
    for (uint32_t address = 0; address < unit.bytes; address += kWritePageBytes)
        if (!WritePage(board, info, zeros, address, error)) {
            error = "Fehler beim Aus'0'en";
            return false;
        }
    Reset(board);
    return EraseChip(board, info, error);
}
