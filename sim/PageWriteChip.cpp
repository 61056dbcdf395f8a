#include "sim/PageWriteChip.h"

#include <algorithm>

namespace sim {

namespace {

// A load cycle must follow the previous one within this time, else the page is written.
constexpr Nanos kLoadWindow = 150 * kMicrosecond;

constexpr uint8_t kDataPoll = 0x80; // DQ7
constexpr uint8_t kToggle = 0x40;   // DQ6

} // namespace

PageWriteChip::PageWriteChip(const FlashSetup& setup, const PageWriteTraits& traits)
    : FlashChip(setup), traits_(traits) {}

uint8_t PageWriteChip::Read(const SocketPins& pins, Nanos now) {
    if (mode_ == Mode::Array) {
        return At(Address(pins));
    }
    CatchUp(now);
    switch (mode_) {
    case Mode::Id:
        return IdCode(pins.address);
    case Mode::Writing:
    case Mode::Erasing:
        return Status();
    default: // the array, also around the loads of a page
        return At(Address(pins));
    }
}

void PageWriteChip::Write(const SocketPins& pins, uint8_t value, Nanos now) {
    CatchUp(now);
    if (operation_.Running()) {
        if (operation_.FirstRefusal()) {
            Note("beschaeftigt, Schreibzyklus %02x ignoriert", value);
        }
        return;
    }
    if (mode_ == Mode::Armed || mode_ == Mode::Loading) {
        Load(Address(pins), value, now);
        return;
    }
    Sequence(pins.address, value, now);
}

void PageWriteChip::Settle() { CatchUp(kEndOfTime); }

void PageWriteChip::CatchUp(Nanos now) {
    if (mode_ == Mode::Loading && now > lastLoad_ + kLoadWindow) {
        StartPageWrite(lastLoad_ + kLoadWindow);
    }
    if (operation_.EndedBy(now)) {
        Finish();
    }
}

void PageWriteChip::StartPageWrite(Nanos start) {
    mode_ = Mode::Writing;
    operation_.Start(start, traits_.pageWriteTime, fault_ == Fault::ProgramTimeout);
}

// A written page holds the loaded bytes; the others of the page become FF.
void PageWriteChip::Finish() {
    operation_.Stop();
    if (mode_ == Mode::Erasing) {
        Erase(0, Size());
        Note("Chip geloescht");
    } else {
        for (uint32_t offset = 0; offset < kPageSize; ++offset) {
            Store(pageBase_ + offset, loaded_[offset] ? page_[offset] : 0xFF);
        }
        Note("Seite %05x geschrieben", pageBase_);
    }
    ToArray();
}

// The first load picks the page; later loads pick only the byte within it.
void PageWriteChip::Load(uint32_t address, uint8_t value, Nanos now) {
    if (mode_ != Mode::Loading) {
        mode_ = Mode::Loading;
        pageBase_ = address & ~(kPageSize - 1);
        std::fill(std::begin(loaded_), std::end(loaded_), false);
    }
    uint32_t offset = address & (kPageSize - 1);
    page_[offset] = value;
    loaded_[offset] = true;
    lastLoaded_ = value;
    lastLoad_ = now;
}

void PageWriteChip::Sequence(uint32_t lines, uint8_t value, Nanos now) {
    uint32_t at = lines & 0x7FFF;
    switch (step_) {
    case Step::Unlock1:
    case Step::Extended1:
        if (at == 0x5555 && value == 0xAA) {
            step_ = static_cast<Step>(static_cast<uint8_t>(step_) + 1);
            return;
        }
        break;
    case Step::Unlock2:
    case Step::Extended2:
        if (at == 0x2AAA && value == 0x55) {
            step_ = static_cast<Step>(static_cast<uint8_t>(step_) + 1);
            return;
        }
        break;
    case Step::Command:
        if (at == 0x5555 && Execute(value)) {
            return;
        }
        break;
    case Step::ExtendedCommand:
        if (at == 0x5555 && ExecuteExtended(value, now)) {
            return;
        }
        break;
    }
    // F0 or any unexpected cycle; it may itself open a new unlock sequence.
    ToArray();
    if (at == 0x5555 && value == 0xAA) {
        step_ = Step::Unlock2;
    }
}

bool PageWriteChip::Execute(uint8_t command) {
    step_ = Step::Unlock1;
    switch (command) {
    case 0xA0:
        mode_ = Mode::Armed;
        return true;
    case 0x80:
        step_ = Step::Extended1;
        return true;
    case 0x90:
        if (traits_.idBy90) {
            mode_ = Mode::Id;
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool PageWriteChip::ExecuteExtended(uint8_t command, Nanos now) {
    step_ = Step::Unlock1;
    if (command == 0x10) {
        Note("Chip-Loeschen gestartet");
        mode_ = Mode::Erasing;
        operation_.Start(now, traits_.eraseTime, fault_ == Fault::EraseTimeout);
        return true;
    }
    if (command == 0x60 && traits_.idBy60) {
        mode_ = Mode::Id;
        return true;
    }
    return false;
}

void PageWriteChip::ToArray() {
    mode_ = Mode::Array;
    step_ = Step::Unlock1;
}

// While writing, DQ7 answers the complement of the last loaded byte; while erasing it reads 0.
uint8_t PageWriteChip::Status() {
    uint8_t status = operation_.Toggle(kToggle);
    if (mode_ == Mode::Writing) {
        status |= ~lastLoaded_ & kDataPoll;
    }
    return status;
}

} // namespace sim
