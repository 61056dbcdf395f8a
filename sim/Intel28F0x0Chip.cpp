#include "sim/Intel28F0x0Chip.h"

#include "sim/FlashOperation.h"

#include <algorithm>

namespace sim {

namespace {

// The stop timer ends every pulse after this long: the pulse widths of the
// 28F010 datasheet's algorithms, 10 µs to program a byte, 10 ms to erase.
constexpr Nanos kProgramStop = 10 * kMicrosecond;
constexpr Nanos kEraseStop = 10 * kMillisecond;

// Bits of a byte's state: not 00 at a pulse of the running erase; over-erased by the last one.
constexpr uint8_t kStressed = 1;
constexpr uint8_t kOverErased = 2;

} // namespace

Intel28F0x0Chip::Intel28F0x0Chip(const FlashSetup& setup) : FlashChip(setup), cellState_(Size(), 0) {}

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
        return Cell(Address(pins));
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
            StartErase(now);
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

// Every write ends the running pulse, the stop timer ends it sooner. The
// cells change once the pulses they got add up to the part's time; the chip
// shows its array until a command says otherwise.
void Intel28F0x0Chip::EndPulse(Nanos now)
{
    Nanos length = now - pulseStart_;
    if (mode_ == Mode::Programming && fault_ != Fault::ProgramTimeout) {
        programTime_ += std::min(length, kProgramStop);
        if (programTime_ >= part_.programTypical) {
            programTime_ = 0;
            ProgramAnd(latched_, pulseData_);
            stressMarked_ = false;
            if (At(latched_) == 0x00) {
                cellState_[latched_] &= static_cast<uint8_t>(~kStressed); // ready for the next erase
            }
        }
    }
    if (mode_ == Mode::Erasing && fault_ != Fault::EraseTimeout) {
        eraseTime_ += std::min(length, kEraseStop);
        if (eraseTime_ >= part_.eraseTypical) {
            eraseTime_ = 0;
            EraseArray();
        }
    }
    if (mode_ == Mode::Programming || mode_ == Mode::Erasing) {
        mode_ = Mode::Array;
    }
}

// Every erase pulse stresses the bytes the host left above 00; they are
// looked up again only once the array has changed.
void Intel28F0x0Chip::StartErase(Nanos now)
{
    if (!stressMarked_) {
        for (uint32_t address = 0; address < Size(); ++address) {
            if (At(address) != 0x00) {
                cellState_[address] |= kStressed;
            }
        }
        stressMarked_ = true;
    }
    mode_ = Mode::Erasing;
    pulseStart_ = now;
}

void Intel28F0x0Chip::EraseArray()
{
    Erase(0, Size());
    stressMarked_ = false;
    overErased_ = 0;
    for (uint8_t& state : cellState_) {
        state = (state & kStressed) != 0 ? kOverErased : 0;
        overErased_ += state == kOverErased;
    }
    Note("Chip geloescht");
    if (overErased_ > 0) {
        Note("%u Bytes waren vor dem Loeschen nicht 00: ueberloescht, lesen unzuverlaessig",
             static_cast<unsigned>(overErased_));
    }
}

uint8_t Intel28F0x0Chip::Cell(uint32_t address)
{
    if (overErased_ == 0 || (cellState_[address] & kOverErased) == 0) {
        return At(address);
    }
    unreliableBit_ = static_cast<uint8_t>((unreliableBit_ + 1) % 8);
    return static_cast<uint8_t>(At(address) ^ (1u << unreliableBit_));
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
uint8_t Intel28F0x0Chip::EraseVerifyByte()
{
    if (fault_ == Fault::EraseTimeout) {
        return 0x00;
    }
    if (fault_ == Fault::EraseIncomplete && latched_ == Size() / 2) {
        return 0xFF;
    }
    return Cell(latched_);
}

// A part that does not program never answers the byte it was given.
uint8_t Intel28F0x0Chip::ProgramVerifyByte()
{
    return fault_ == Fault::ProgramTimeout ? static_cast<uint8_t>(~pulseData_) : Cell(latched_);
}

} // namespace sim
