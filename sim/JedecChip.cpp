#include "sim/JedecChip.h"

namespace sim {

namespace {

constexpr Nanos kProgramTime = 10 * kMicrosecond;
constexpr Nanos kEraseTime = 3 * kSecond;

constexpr uint8_t kDataPoll = 0x80;    // DQ7
constexpr uint8_t kToggle = 0x40;      // DQ6
constexpr uint8_t kTimeLimit = 0x20;   // DQ5
constexpr uint8_t kEraseToggle = 0x04; // DQ2

} // namespace

JedecChip::JedecChip(const FlashSetup& setup, const JedecTraits& traits) : FlashChip(setup), traits_(traits) {}

uint8_t JedecChip::Read(const SocketPins& pins, Nanos now) {
    if (HeldInReset(pins, now)) {
        return 0xFF;
    }
    if (mode_ == Mode::Array) {
        return At(Address(pins));
    }
    CatchUp(now);
    switch (mode_) {
    case Mode::Array:
        return At(Address(pins));
    case Mode::Id:
        return IdByte(pins.address);
    default:
        return Status(now);
    }
}

void JedecChip::Write(const SocketPins& pins, uint8_t value, Nanos now) {
    if (HeldInReset(pins, now)) {
        return;
    }
    CatchUp(now);
    if (operation_.Running()) {
        WriteWhileBusy(value, now);
        return;
    }
    Sequence(pins.address, Address(pins), value, now);
}

void JedecChip::Settle() { CatchUp(kEndOfTime); }

// Entering reset aborts running work; leaving it finds the chip reading the array.
bool JedecChip::HeldInReset(const SocketPins& pins, Nanos now) {
    if (!traits_.resetOnPin1) {
        return false;
    }
    bool held = !IsHigh(pins.pin1);
    if (held && !inReset_) {
        CatchUp(now);
        if (operation_.Running()) {
            Note("RESET# bricht laufende Operation ab");
            operation_.Stop();
        }
        ToArray();
    }
    inReset_ = held;
    return held;
}

void JedecChip::CatchUp(Nanos now) {
    if (operation_.EndedBy(now)) {
        Finish();
    }
}

void JedecChip::Finish() {
    operation_.Stop();
    if (mode_ == Mode::Erasing) {
        Erase(0, Size());
        Note("Chip geloescht");
    } else {
        ProgramAnd(programAddress_, programData_);
    }
    ToArray();
}

// A stalled operation sets DQ5 once its time is up; only then does F0 bring the chip back.
void JedecChip::WriteWhileBusy(uint8_t value, Nanos now) {
    if (value == 0xF0 && operation_.Overran(now)) {
        operation_.Stop();
        Note("Reset nach Zeitueberschreitung");
        ToArray();
    } else if (operation_.FirstRefusal()) {
        Note("beschaeftigt, Schreibzyklus %02x ignoriert", value);
    }
}

void JedecChip::Sequence(uint32_t lines, uint32_t address, uint8_t value, Nanos now) {
    uint32_t at = lines & traits_.commandMask;
    bool at5555 = at == (0x5555 & traits_.commandMask);
    bool at2AAA = at == (0x2AAA & traits_.commandMask);
    switch (step_) {
    case Step::ProgramData:
        StartProgram(address, value, now);
        return;
    case Step::Unlock1:
    case Step::Erase1:
        if (at5555 && value == 0xAA) {
            step_ = static_cast<Step>(static_cast<uint8_t>(step_) + 1);
            return;
        }
        break;
    case Step::Unlock2:
    case Step::Erase2:
        if (at2AAA && value == 0x55) {
            step_ = static_cast<Step>(static_cast<uint8_t>(step_) + 1);
            return;
        }
        break;
    case Step::Command:
        if (at5555 && Execute(value)) {
            return;
        }
        break;
    case Step::EraseCommand:
        if (at5555 && value == 0x10) {
            StartErase(now);
            return;
        }
        break;
    }
    // F0 or any unexpected cycle; it may itself open a new unlock sequence.
    ToArray();
    if (at5555 && value == 0xAA) {
        step_ = Step::Unlock2;
    }
}

bool JedecChip::Execute(uint8_t command) {
    switch (command) {
    case 0x90:
        mode_ = Mode::Id;
        step_ = Step::Unlock1;
        return true;
    case 0xA0:
        step_ = Step::ProgramData;
        return true;
    case 0x80:
        step_ = Step::Erase1;
        return true;
    default:
        return false;
    }
}

// A byte that would need a bit raised from 0 to 1 never completes.
void JedecChip::StartProgram(uint32_t address, uint8_t value, Nanos now) {
    bool raisesBits = (value & ~At(address)) != 0;
    if (raisesBits) {
        Note("Byte %05x: %02x -> %02x nicht programmierbar", address, At(address), value);
    }
    programAddress_ = address;
    programData_ = value;
    mode_ = Mode::Programming;
    step_ = Step::Unlock1;
    operation_.Start(now, kProgramTime, raisesBits || fault_ == Fault::ProgramTimeout);
}

void JedecChip::StartErase(Nanos now) {
    Note("Chip-Loeschen gestartet");
    mode_ = Mode::Erasing;
    step_ = Step::Unlock1;
    operation_.Start(now, kEraseTime, fault_ == Fault::EraseTimeout);
}

void JedecChip::ToArray() {
    mode_ = Mode::Array;
    step_ = Step::Unlock1;
}

// Only A0, A1 and, in the continuation layout, A8 select an ID byte.
uint8_t JedecChip::IdByte(uint32_t lines) const {
    if (traits_.eonIdLayout && (lines & 0x100) == 0) {
        return (lines & 2) ? 0x00 : 0x7F;
    }
    return (lines & 2) ? 0x00 : IdCode(lines);
}

uint8_t JedecChip::Status(Nanos now) {
    uint8_t status = mode_ == Mode::Erasing ? operation_.Toggle(kToggle | kEraseToggle)
                                            : static_cast<uint8_t>(operation_.Toggle(kToggle) |
                                                                   (~programData_ & kDataPoll));
    if (operation_.Overran(now)) {
        status |= kTimeLimit;
    }
    return status;
}

} // namespace sim
