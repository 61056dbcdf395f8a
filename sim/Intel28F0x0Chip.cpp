#include "sim/Intel28F0x0Chip.h"

#include "sim/FlashOperation.h"

namespace sim {

Intel28F0x0Chip::Intel28F0x0Chip(const FlashSetup& setup) : FlashChip(setup) {}

uint8_t Intel28F0x0Chip::Read(const SocketPins& pins, Nanos now)
{
    if (mode_ != Mode::Array && pins.pin1 != Level::Volt12) {
        ToArray(now);
    }
    switch (mode_) {
    case Mode::Id:
        return IdCode(pins.address);
    case Mode::EraseVerify:
        return EraseVerifyByte();
    case Mode::ProgramVerify:
        return ProgramVerifyByte();
    default: // the array, also while a pulse runs
        return At(Address(pins));
    }
}

void Intel28F0x0Chip::Write(const SocketPins& pins, uint8_t value, Nanos now)
{
    if (pins.pin1 != Level::Volt12) {
        ToArray(now);
        return;
    }
    EndPulse(now);
    uint32_t address = Address(pins);
    Step step = step_;
    step_ = Step::Command;
    switch (step) {
    case Step::ProgramData:
        if (address != latched_) {
            programTime_ = 0;
        }
        mode_ = Mode::Programming;
        latched_ = address;
        pulseData_ = value;
        pulseStart_ = now;
        return;
    case Step::EraseConfirm:
        if (value == 0x20) {
            mode_ = Mode::Erasing;
            pulseStart_ = now;
            return;
        }
        break;
    case Step::ResetConfirm:
        if (value == 0xFF) {
            mode_ = Mode::Array;
            return;
        }
        break;
    case Step::Command:
        break;
    }
    Command(address, value);
}

// The host times every pulse: one still running when the run ends achieves nothing.
void Intel28F0x0Chip::Settle() {}

// Every write ends the running pulse. The cells change once the pulses they
// got add up to the part's time; the chip shows its array until a command says otherwise.
void Intel28F0x0Chip::EndPulse(Nanos now)
{
    Nanos length = now - pulseStart_;
    if (mode_ == Mode::Programming && fault_ != Fault::ProgramTimeout) {
        programTime_ += length;
        if (programTime_ >= part_.programTypical) {
            programTime_ = 0;
            ProgramAnd(latched_, pulseData_);
        }
    }
    if (mode_ == Mode::Erasing && fault_ != Fault::EraseTimeout) {
        eraseTime_ += length;
        if (eraseTime_ >= part_.eraseTypical) {
            eraseTime_ = 0;
            Erase(0, Size());
            Note("Chip geloescht");
        }
    }
    if (mode_ == Mode::Programming || mode_ == Mode::Erasing) {
        mode_ = Mode::Array;
    }
}

void Intel28F0x0Chip::Command(uint32_t address, uint8_t command)
{
    switch (command) {
    case 0x90:
        mode_ = Mode::Id;
        break;
    case 0x20:
        step_ = Step::EraseConfirm;
        break;
    case 0xA0:
        mode_ = Mode::EraseVerify;
        latched_ = address;
        break;
    case 0x40:
        step_ = Step::ProgramData;
        break;
    case 0xC0:
        mode_ = Mode::ProgramVerify;
        break;
    case 0xFF:
        step_ = Step::ResetConfirm;
        break;
    default: // 00 and anything unknown
        mode_ = Mode::Array;
        break;
    }
}

void Intel28F0x0Chip::ToArray(Nanos now)
{
    EndPulse(now);
    mode_ = Mode::Array;
    step_ = Step::Command;
}

// A part that does not erase never reaches the erased margin; an incompletely
// erasing one passes the margin at half its size though the cell stays 00.
uint8_t Intel28F0x0Chip::EraseVerifyByte() const
{
    if (fault_ == Fault::EraseTimeout) {
        return 0x00;
    }
    if (fault_ == Fault::EraseIncomplete && latched_ == Size() / 2) {
        return 0xFF;
    }
    return At(latched_);
}

// A part that does not program never answers the byte it was given.
uint8_t Intel28F0x0Chip::ProgramVerifyByte() const
{
    return fault_ == Fault::ProgramTimeout ? static_cast<uint8_t>(~pulseData_) : At(latched_);
}

} // namespace sim
