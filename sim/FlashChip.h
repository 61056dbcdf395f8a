#pragma once

#include "sim/ChipModel.h"
#include "sim/FlashAddressing.h"

#include <cstdint>

namespace sim {

// What every flash model is built from: its cells, its identity and its fault.
struct FlashSetup {
    ChipMemory* memory = nullptr;
    uint8_t maker = 0;
    uint8_t device = 0;
    Fault fault = Fault::None;
    NoteSink* notes = nullptr;
};

// State and cell access shared by the flash models; each subclass is the
// state machine of one command set.
class FlashChip : public ChipModel {
protected:
    explicit FlashChip(const FlashSetup& setup);

    uint32_t Size() const { return static_cast<uint32_t>(memory_.bytes.size()); }
    uint32_t Address(const SocketPins& pins) const { return addressing_.Decode(pins); }
    uint8_t At(uint32_t address) const { return memory_.bytes[address]; }
    // Maker code at even, device code at odd addresses.
    uint8_t IdCode(uint32_t lines) const { return (lines & 1) ? device_ : maker_; }

    // Programming can only clear bits.
    void ProgramAnd(uint32_t address, uint8_t value);
    void Store(uint32_t address, uint8_t value);
    // Sets cells first .. end-1 to 0xFF; an erase-incomplete part keeps 0x00 at half its size.
    void Erase(uint32_t first, uint32_t end);

    void Note(const char* format, ...) const __attribute__((format(printf, 2, 3)));

    ChipMemory& memory_;
    const uint8_t maker_;
    const uint8_t device_;
    const Fault fault_;

private:
    NoteSink* notes_;
    FlashAddressing addressing_;
};

} // namespace sim
