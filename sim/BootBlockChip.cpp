#include "sim/BootBlockChip.h"

namespace sim {

namespace {

constexpr uint8_t kReady = 0x80;        // SR7
constexpr uint8_t kEraseError = 0x20;   // SR5
constexpr uint8_t kProgramError = 0x10; // SR4
constexpr uint8_t kVppLow = 0x08;       // SR3

// Block starts, lowest first; each block ends where the next begins.
constexpr uint32_t kTopBootStarts[] = {0x00000, 0x1C000, 0x1D000, 0x1E000};
constexpr uint32_t kBottomBootStarts[] = {0x00000, 0x02000, 0x03000, 0x04000};
constexpr uint32_t kTopBootBlock = 0x1E000;
constexpr uint32_t kBottomBootBlockEnd = 0x02000;
constexpr uint32_t kSmallBlock = 0x2000;

} // namespace

BootBlockChip::BootBlockChip(const FlashSetup& setup)
    : FlashChip(setup), topBoot_(part_.sectors == Sectors::TopBoot),
      errors_(static_cast<uint8_t>(setup.settings.status & ~kReady))
{
}

uint8_t BootBlockChip::Read(const SocketPins& pins, Nanos now)
{
    if (PoweredDown(pins, now)) {
        return 0xFF;
    }
    if (mode_ == Mode::Array) {
        return At(Address(pins));
    }
    CatchUp(now);
    return mode_ == Mode::Id ? IdCode(pins.address) : Status();
}

void BootBlockChip::Write(const SocketPins& pins, uint8_t value, Nanos now)
{
    if (PoweredDown(pins, now)) {
        return;
    }
    CatchUp(now);
    if (Busy(value)) {
        return;
    }
    Step step = step_;
    step_ = Step::Command;
    switch (step) {
    case Step::ProgramData:
        StartProgram(pins, Address(pins), value, now);
        return;
    case Step::EraseConfirm:
        if (value == 0xD0) {
            StartErase(pins, Address(pins), now);
        } else {
            mode_ = Mode::Array;
        }
        return;
    case Step::Command:
        Command(value);
        return;
    }
}

void BootBlockChip::Settle() { CatchUp(kEndOfTime); }

// RP# low or open aborts running work and clears the status; the chip wakes up reading the array.
bool BootBlockChip::PoweredDown(const SocketPins& pins, Nanos now)
{
    bool down = !IsHigh(pins.pin30);
    if (down && !poweredDown_) {
        CatchUp(now);
        operation_.Stop();
        errors_ = 0;
        mode_ = Mode::Array;
        step_ = Step::Command;
    }
    poweredDown_ = down;
    return down;
}

void BootBlockChip::Finish()
{
    if (erasing_) {
        Erase(target_.first, target_.end);
        Note("Block %05x-%05x geloescht", target_.first, target_.end - 1);
    } else {
        ProgramAnd(target_.first, programData_);
    }
}

void BootBlockChip::Command(uint8_t command)
{
    switch (command) {
    case 0x90:
        mode_ = Mode::Id;
        break;
    case 0x70:
        mode_ = Mode::Status;
        break;
    case 0x50:
        errors_ = 0;
        break;
    case 0x20:
        mode_ = Mode::Status;
        step_ = Step::EraseConfirm;
        break;
    case 0x40:
    case 0x10:
        mode_ = Mode::Status;
        step_ = Step::ProgramData;
        break;
    default: // FF and anything unknown
        mode_ = Mode::Array;
        break;
    }
}

void BootBlockChip::StartProgram(const SocketPins& pins, uint32_t address, uint8_t value, Nanos now)
{
    mode_ = Mode::Status;
    if (!Permitted(pins, InBootBlock(address), kProgramError)) {
        return;
    }
    erasing_ = false;
    target_ = Block{address, address + 1};
    programData_ = value;
    operation_.Start(now, part_.programTypical, part_.programMax, fault_ == Fault::ProgramTimeout);
}

void BootBlockChip::StartErase(const SocketPins& pins, uint32_t address, Nanos now)
{
    mode_ = Mode::Status;
    if (!Permitted(pins, InBootBlock(address), kEraseError)) {
        Note("Block-Loeschen abgewiesen, Status %02x", Status());
        return;
    }
    erasing_ = true;
    target_ = BlockAt(address);
    Note("Block %05x-%05x: Loeschen gestartet", target_.first, target_.end - 1);
    // The main block takes its own time, the small boot and parameter blocks theirs.
    Nanos time = target_.end - target_.first > kSmallBlock ? part_.eraseTypical : part_.smallBlockErase;
    operation_.Start(now, time, time, fault_ == Fault::EraseTimeout);
}

bool BootBlockChip::Permitted(const SocketPins& pins, bool inBootBlock, uint8_t errorBit)
{
    if (pins.pin1 != Level::Volt12) {
        errors_ |= kVppLow | errorBit;
        return false;
    }
    if (inBootBlock && pins.pin30 != Level::Volt12) {
        errors_ |= errorBit;
        return false;
    }
    return true;
}

BootBlockChip::Block BootBlockChip::BlockAt(uint32_t address) const
{
    const uint32_t* starts = topBoot_ ? kTopBootStarts : kBottomBootStarts;
    constexpr int kBlocks = 4;
    Block block{starts[kBlocks - 1], Size()};
    for (int i = kBlocks - 1; i > 0 && address < block.first; --i) {
        block = Block{starts[i - 1], starts[i]};
    }
    return block;
}

bool BootBlockChip::InBootBlock(uint32_t address) const
{
    return topBoot_ ? address >= kTopBootBlock : address < kBottomBootBlockEnd;
}

uint8_t BootBlockChip::Status() const { return operation_.Running() ? errors_ : (kReady | errors_); }

} // namespace sim
