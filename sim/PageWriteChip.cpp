#include "sim/PageWriteChip.h"

#include <algorithm>

namespace sim {

namespace {

constexpr uint8_t kDataPoll = 0x80; // DQ7
constexpr uint8_t kToggle = 0x40;   // DQ6

} // namespace

PageWriteChip::PageWriteChip(const FlashSetup& setup)
    : FlashChip(setup), decoder_(part_.commandLines),
      protected_(part_.protection == Protection::AlwaysOn ||
                 setup.settings.protectedWrites.value_or(part_.protection == Protection::FactoryOn)),
      pageSize_(std::min(part_.pageBytes, kLargestPage))
{
    if (setup.settings.startsInIdMode) {
        mode_ = Mode::Id;
    }
}

uint8_t PageWriteChip::Read(const SocketPins& pins, Nanos now)
{
    if (mode_ == Mode::Array && !armed_) {
        return At(Address(pins));
    }
    Advance(now);
    switch (mode_) {
    case Mode::Id:
        return IsLockoutByte(pins.address) ? kLockoutOff : IdCode(pins.address);
    case Mode::Writing:
    case Mode::Erasing:
        return Status();
    default: // the array, also around the loads of a page
        return At(Address(pins));
    }
}

void PageWriteChip::Write(const SocketPins& pins, uint8_t value, Nanos now)
{
    Advance(now);
    if (Busy(value)) {
        return;
    }
    if (armed_ || mode_ == Mode::Loading) {
        Load(Address(pins), value, now);
        return;
    }
    switch (decoder_.Feed(pins.address, value)) {
    case UnlockDecoder::Cycle::Unlock:
        lastCycle_ = now;
        return;
    case UnlockDecoder::Cycle::Command:
        Command(value, now);
        return;
    case UnlockDecoder::Cycle::ExtendedCommand:
        ExtendedCommand(pins.address, value, now);
        return;
    case UnlockDecoder::Cycle::Stray:
        StrayWrite(Address(pins), value, now);
        return;
    }
}

void PageWriteChip::Settle() { Advance(kEndOfTime); }

// A pause longer than the byte-load window ends a command sequence or a load:
// a loaded page starts its write cycle, an unlock without a byte programs
// nothing; either way a load opened by AA/55/A0 switches the protection on.
void PageWriteChip::Advance(Nanos now)
{
    bool open = decoder_.InSequence() || armed_ || mode_ == Mode::Loading;
    if (open && now - lastCycle_ > part_.loadWindow) {
        decoder_.Reset();
        if (enabling_) {
            enabling_ = false;
            SetProtection(true);
        }
        if (armed_) {
            armed_ = false;
            Note("Ladefenster abgelaufen, nichts geladen");
        }
        if (mode_ == Mode::Loading) {
            mode_ = Mode::Writing;
            dummy_ = false;
            operation_.Start(lastCycle_ + part_.loadWindow, part_.programTypical, part_.programMax,
                             fault_ == Fault::ProgramTimeout);
        }
    }
    CatchUp(now);
}

// A written page holds the loaded bytes; what the others hold depends on the part.
void PageWriteChip::Finish()
{
    if (mode_ == Mode::Erasing) {
        Erase(0, Size());
        Note("Chip geloescht");
    } else if (!dummy_) {
        for (uint32_t offset = 0; offset < pageSize_; ++offset) {
            uint32_t address = pageBase_ + offset;
            Store(address, loaded_[offset] ? page_[offset] : UnloadedByte(address));
        }
        Note("Seite %05x geschrieben", pageBase_);
    }
    ToArray();
}

// The first load picks the page; later loads pick only the byte within it.
void PageWriteChip::Load(uint32_t address, uint8_t value, Nanos now)
{
    if (mode_ != Mode::Loading) {
        armed_ = false;
        mode_ = Mode::Loading;
        pageBase_ = address & ~(pageSize_ - 1);
        std::fill(std::begin(loaded_), std::end(loaded_), false);
    }
    uint32_t offset = address & (pageSize_ - 1);
    page_[offset] = value;
    loaded_[offset] = true;
    lastLoaded_ = value;
    lastCycle_ = now;
}

void PageWriteChip::Command(uint8_t command, Nanos now)
{
    lastCycle_ = now;
    switch (command) {
    case 0xA0:
        armed_ = true;
        enabling_ = true;
        return;
    case 0x80:
        decoder_.Extend();
        return;
    case 0x90:
        if (part_.idBy90) {
            mode_ = Mode::Id;
            return;
        }
        break;
    default:
        break;
    }
    ToArray();
}

void PageWriteChip::ExtendedCommand(uint32_t address, uint8_t command, Nanos now)
{
    if (decoder_.At5555(address) && command == 0x10) {
        Note("Chip-Loeschen gestartet");
        mode_ = Mode::Erasing;
        operation_.Start(now, part_.eraseTypical, part_.eraseMax, fault_ == Fault::EraseTimeout);
    } else if (decoder_.At5555(address) && command == 0x60 && part_.idBy60) {
        mode_ = Mode::Id;
    } else if (decoder_.At5555(address) && command == 0x20 && part_.protection != Protection::AlwaysOn) {
        SetProtection(false);
        ToArray();
    } else {
        ToArray();
    }
}

// Outside a command sequence: an unprotected part takes the write as a page
// load; a protected one ignores it, or runs a write cycle that stores nothing.
void PageWriteChip::StrayWrite(uint32_t address, uint8_t value, Nanos now)
{
    if (decoder_.InSequence()) { // AA at 5555 opened a new sequence
        lastCycle_ = now;
        return;
    }
    if (mode_ != Mode::Array) {
        ToArray();
        return;
    }
    if (!protected_) {
        Load(address, value, now);
    } else if (part_.protectedWrite == ProtectedWrite::TimedDummy) {
        mode_ = Mode::Writing;
        dummy_ = true;
        lastLoaded_ = value;
        operation_.Start(now, part_.programTypical, part_.programMax, false);
    }
}

// Leaves the decoder alone: a stray AA at 5555 may have opened the next sequence.
void PageWriteChip::ToArray()
{
    mode_ = Mode::Array;
    armed_ = false;
}

void PageWriteChip::SetProtection(bool on)
{
    if (protected_ != on) {
        protected_ = on;
        Note(on ? "Schreibschutz eingeschaltet" : "Schreibschutz ausgeschaltet");
    }
}

// Indeterminate bytes: a fixed pattern, so that leaving bytes out shows up in a comparison.
uint8_t PageWriteChip::UnloadedByte(uint32_t address) const
{
    if (part_.unloaded == Unloaded::Erased) {
        return 0xFF;
    }
    return static_cast<uint8_t>((address * 0x9E3779B1u) >> 24);
}

// While writing, DQ7 answers the complement of the last loaded byte; while erasing it reads 0.
uint8_t PageWriteChip::Status()
{
    uint8_t status = operation_.Toggle(kToggle);
    if (mode_ == Mode::Writing) {
        status |= ~lastLoaded_ & kDataPoll;
    }
    return status;
}

} // namespace sim
