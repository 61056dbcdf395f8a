#pragma once

#include "sim/FlashChip.h"
#include "sim/FlashOperation.h"

#include <cstdint>

namespace sim {

// 1 Mbit boot-block flash with a write state machine and status register.
// Pin 1 is Vpp (12 V needed to program or erase), pin 30 is RP#: 12 V unlocks
// the boot block, a high level leaves it locked, low or open powers down. The
// error bits stay set until Clear Status, also from the run before.
//
// Not modelled: erase suspend and resume, the erase-error bits of an invalid
// command sequence, Vpp dropping in the middle of an operation, and the
// time that wakes the chip from deep power-down.
class BootBlockChip : public FlashChip {
public:
    explicit BootBlockChip(const FlashSetup& setup);

    uint8_t Read(const SocketPins& pins, Nanos now) override;
    void Write(const SocketPins& pins, uint8_t value, Nanos now) override;
    void Settle() override;

private:
    enum class Mode : uint8_t { Array, Id, Status };
    enum class Step : uint8_t { Command, EraseConfirm, ProgramData };
    struct Block {
        uint32_t first;
        uint32_t end;
    };

    bool PoweredDown(const SocketPins& pins, Nanos now);
    void Finish() override;
    void Command(uint8_t command);
    void StartProgram(const SocketPins& pins, uint32_t address, uint8_t value, Nanos now);
    void StartErase(const SocketPins& pins, uint32_t address, Nanos now);
    // Whether the operation may run; otherwise records why not in the status.
    bool Permitted(const SocketPins& pins, bool inBootBlock, uint8_t errorBit);
    Block BlockAt(uint32_t address) const;
    bool InBootBlock(uint32_t address) const;
    uint8_t Status() const;

    const bool topBoot_;
    Mode mode_ = Mode::Array;
    Step step_ = Step::Command;
    bool poweredDown_ = false;
    uint8_t errors_;
    bool erasing_ = false;
    Block target_{0, 0};
    uint8_t programData_ = 0;
};

} // namespace sim
