#include "sim/JedecChip.h"

namespace sim {

namespace {

constexpr uint8_t kDataPoll = 0x80; // DQ7
constexpr uint8_t kToggle = 0x40;   // DQ6
// What the EON parts answer before their own codes: the JEDEC continuation code.
constexpr uint8_t kContinuation = 0x7F;

// Boot sectors, counted from the boot end of the array: 16, 8, 8 and 32 KB.
constexpr uint32_t kBootSectorEnds[] = {0x4000, 0x6000, 0x8000, 0x10000};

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
        WriteWhileBusy(value, now);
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
        Erase(erasing_.first, erasing_.end);
        Note("%05x-%05x geloescht", erasing_.first, erasing_.end - 1);
    } else {
        ProgramAnd(programAddress_, programData_);
    }
    ToArray();
}

// A stalled operation sets DQ5 once the part's maximum time is up; only then does F0 bring the chip back.
void JedecChip::WriteWhileBusy(uint8_t value, Nanos now)
{
    if (value == 0xF0 && operation_.Overran(now)) {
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
    } else if (command == 0x30) {
        Span sector = SectorAt(address & (Size() - 1));
        Note("Sektor %05x-%05x: Loeschen gestartet", sector.first, sector.end - 1);
        StartErase(sector, now);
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
    erasing_ = span;
    bool whole = span.end - span.first == Size();
    operation_.Start(now, whole ? part_.eraseTypical : part_.sectorEraseTypical,
                     whole ? part_.eraseMax : part_.sectorEraseMax, fault_ == Fault::EraseTimeout);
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
    for (uint32_t end : kBootSectorEnds) {
        span = Span{span.end, end};
        if (offset < end) {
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
                                                (bits & kStatusEraseTimer))
                         : static_cast<uint8_t>(operation_.Toggle(kToggle) | (~programData_ & kDataPoll));
    if (operation_.Overran(now)) {
        status |= bits & kStatusTimeLimit;
    }
    return status;
}

} // namespace sim
