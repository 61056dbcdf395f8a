#pragma once

#include "sim/ChipModel.h"
#include "sim/FlashAddressing.h"
#include "sim/FlashOperation.h"
#include "sim/FlashPartTable.h"

#include <cstdint>

namespace sim {

// What every flash model is built from: its datasheet row, its cells and how it starts.
struct FlashSetup {
    const FlashPart* part = nullptr;
    ChipMemory* memory = nullptr;
    ChipSettings settings;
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
    uint8_t IdCode(uint32_t lines) const { return (lines & 1) ? part_.device : part_.maker; }
    // The boot-block lockout byte of ID mode, on the parts that have one.
    bool IsLockoutByte(uint32_t lines) const { return part_.bootLockout && (lines & 3) == 2; }
    static constexpr uint8_t kLockoutOff = 0xFE;

    // Programming can only clear bits.
    void ProgramAnd(uint32_t address, uint8_t value);
    void Store(uint32_t address, uint8_t value);
    // Sets cells first .. end-1 to 0xFF; an erase-incomplete part keeps 0x00 at half its size.
    void Erase(uint32_t first, uint32_t end);

    // Finishes the running operation once virtual time has passed its end.
    void CatchUp(Nanos now)
    {
        if (operation_.EndedBy(now)) {
            operation_.Stop();
            Finish();
        }
    }
    // What the chip does when its operation ends.
    virtual void Finish() {}
    // True while an operation runs; the first write refused leaves a note.
    bool Busy(uint8_t value);

    void Note(const char* format, ...) const __attribute__((format(printf, 2, 3)));

    const FlashPart& part_;
    ChipMemory& memory_;
    const Fault fault_;
    FlashOperation operation_;

private:
    NoteSink* notes_;
    FlashAddressing addressing_;
};

} // namespace sim
