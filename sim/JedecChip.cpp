#include "sim/JedecChip.h"

namespace sim {

namespace {

constexpr uint8_t kDataPoll = 0x80; // DQ7
constexpr uint8_t kToggle = 0x40;   // DQ6
// What the EON parts answer before their own codes: the JEDEC continuation code.
constexpr uint8_t kContinuation = 0x7F;

} // namespace

JedecChip::JedecChip(const FlashSetup& setup) : FlashChip(setup), decoder_(part_.commandLines) {}

uint8_t JedecChip::Read(const SocketPins& pins, Nanos now)
{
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

void JedecChip::Write(const SocketPins& pins, uint8_t value, Nanos now)
{
    if (HeldInReset(pins, now)) {
        return;
    }
    CatchUp(now);
    if (operation_.Running()) {
        WriteWhileBusy(pins.address, value, now);
        return;
    }
    if (programNext_) {
        programNext_ = false;
        StartProgram(Address(pins), value, now);
        return;
    }
    switch (decoder_.Feed(pins.address, value)) {
    case UnlockDecoder::Cycle::Unlock:
        return;
    case UnlockDecoder::Cycle::Command:
        Command(value);
        return;
    case UnlockDecoder::Cycle::ExtendedCommand:
        ExtendedCommand(pins.address, value, now);
        return;
    case UnlockDecoder::Cycle::Stray:
        // The ID mode stays until F0; elsewhere a stray cycle means reading the array.
        if (mode_ != Mode::Id || value == 0xF0) {
            ToArray();
        }
        return;
    }
}

void JedecChip::Settle() { CatchUp(kEndOfTime); }

// Entering reset aborts running work; leaving it finds the chip reading the array.
bool JedecChip::HeldInReset(const SocketPins& pins, Nanos now)
{
    if (part_.pin1 != PinUse::ResetIn) {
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
        decoder_.Reset();
    }
    inReset_ = held;
    return held;
}

void JedecChip::Finish()
{
    if (mode_ == Mode::Erasing) {
        for (const Span& span : sectors_) {
            Erase(span.first, span.end);
            Note("%05x-%05x geloescht", span.first, span.end - 1);
        }
    } else {
        ProgramAnd(programAddress_, programData_);
    }
    ToArray();
}

// A stalled operation sets DQ5 once the part's maximum time is up; only then does F0 bring the chip back.
// Inside the sector-erase time-out a further sector command adds its sector; any other write ends the
// erase before it has begun.
void JedecChip::WriteWhileBusy(uint32_t address, uint8_t value, Nanos now)
{
    if (mode_ == Mode::Erasing && now < windowEnd_) {
        if (value == part_.sectorCommand) {
            AddSector(address, now);
        } else {
            operation_.Stop();
            Note("Sektor-Loeschen vor Beginn abgebrochen");
            ToArray();
        }
    } else if (value == 0xF0 && operation_.Overran(now)) {
        operation_.Stop();
        Note("Reset nach Zeitueberschreitung");
        ToArray();
    } else {
        Busy(value);
    }
}

void JedecChip::Command(uint8_t command)
{
    switch (command) {
    case 0x90:
        mode_ = Mode::Id;
        return;
    case 0xA0:
        if (mode_ == Mode::Id) {
            Note("Programmierbefehl im ID-Modus ignoriert");
        } else {
            programNext_ = true;
        }
        return;
    case 0x80:
        decoder_.Extend();
        return;
    default: // F0 and anything unknown
        ToArray();
        return;
    }
}

void JedecChip::ExtendedCommand(uint32_t address, uint8_t command, Nanos now)
{
    if (command == 0x10 && decoder_.At5555(address)) {
        Note("Chip-Loeschen gestartet");
        StartErase(Span{0, Size()}, now);
    } else if (command == part_.sectorCommand && part_.sectors != Sectors::None) {
        sectors_.clear();
        AddSector(address, now);
    } else {
        ToArray();
    }
}

// A byte that would need a bit raised from 0 to 1 never completes where the
// part has DQ5 to report it; elsewhere the program ends at the maximum time,
// having cleared what it could.
void JedecChip::StartProgram(uint32_t address, uint8_t value, Nanos now)
{
    bool raisesBits = (value & ~At(address)) != 0;
    if (raisesBits) {
        Note("Byte %05x: %02x -> %02x nicht programmierbar", address, At(address), value);
    }
    programAddress_ = address;
    programData_ = value;
    mode_ = Mode::Programming;
    bool stalls = raisesBits && (part_.statusBits & kStatusTimeLimit) != 0;
    Nanos duration = raisesBits ? part_.programMax : part_.programTypical;
    operation_.Start(now, duration, part_.programMax, stalls || fault_ == Fault::ProgramTimeout);
}

void JedecChip::StartErase(Span span, Nanos now)
{
    mode_ = Mode::Erasing;
    sectors_.assign(1, span);
    windowEnd_ = 0;
    operation_.Start(now, part_.eraseTypical, part_.eraseMax, fault_ == Fault::EraseTimeout);
}

// Queues the sector at address; on a part with the erase timer (DQ3) the erase begins once the time-out after
// the last sector command has passed, on the others at once. The erase takes each queued sector's time.
void JedecChip::AddSector(uint32_t address, Nanos now)
{
    Span sector = SectorAt(address & (Size() - 1));
    Note("Sektor %05x-%05x: Loeschen gestartet", sector.first, sector.end - 1);
    mode_ = Mode::Erasing;
    sectors_.push_back(sector);
    bool timer = (part_.statusBits & kStatusEraseTimer) != 0;
    windowEnd_ = timer ? now + kSectorEraseWindow : 0;
    Nanos wait = timer ? kSectorEraseWindow : 0;
    Nanos count = sectors_.size();
    operation_.Start(now, wait + count * part_.sectorEraseTypical, wait + count * part_.sectorEraseMax,
                     fault_ == Fault::EraseTimeout);
}

JedecChip::Span JedecChip::SectorAt(uint32_t address) const
{
    uint32_t size = part_.sectorBytes;
    if (part_.sectors == Sectors::Uniform) {
        uint32_t first = address - address % size;
        return Span{first, first + size};
    }
    bool top = part_.sectors == Sectors::TopBoot;
    uint32_t offset = top ? Size() - 1 - address : address;
    Span span{0, 0};
    for (const uint32_t* end = part_.bootEnds; *end != 0; ++end) {
        span = Span{span.end, *end};
        if (offset < *end) {
            break;
        }
    }
    if (offset >= span.end) {
        uint32_t first = span.end + (offset - span.end) / size * size;
        span = Span{first, first + size};
    }
    return top ? Span{Size() - span.end, Size() - span.first} : span;
}

// Leaves the decoder alone: a stray AA at 5555 may have opened the next sequence.
void JedecChip::ToArray()
{
    mode_ = Mode::Array;
    programNext_ = false;
}

// Only A0, A1 and, in the continuation layouts, A8 select an ID byte.
uint8_t JedecChip::IdByte(uint32_t lines) const
{
    if (IsLockoutByte(lines)) {
        return kLockoutOff;
    }
    if ((lines & 2) != 0) {
        return 0x00;
    }
    bool bank0 = (lines & 0x100) == 0;
    if (part_.idLayout == IdLayout::Continuation && bank0) {
        return kContinuation;
    }
    if (part_.idLayout == IdLayout::MakerContinuation && bank0 && (lines & 1) == 0) {
        return kContinuation;
    }
    return IdCode(lines);
}

// DQ7 and DQ6 on every part; DQ5, DQ3 and DQ2 where the part has them.
uint8_t JedecChip::Status(Nanos now)
{
    uint8_t bits = part_.statusBits;
    uint8_t status = mode_ == Mode::Erasing
                         ? static_cast<uint8_t>(operation_.Toggle(kToggle | (bits & kStatusEraseToggle)) |
                                                (now < windowEnd_ ? 0 : bits & kStatusEraseTimer))
                         : static_cast<uint8_t>(operation_.Toggle(kToggle) | (~programData_ & kDataPoll));
    if (operation_.Overran(now)) {
        status |= bits & kStatusTimeLimit;
    }
    return status;
}

} // namespace sim
