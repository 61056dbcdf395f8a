#pragma once

#include "sim/FlashChip.h"

#include <cstdint>

namespace sim {

// 12 V bulk-erase flash without a write state machine: the host times every
// erase and program pulse and checks the result in the verify modes. Pin 1 is
// Vpp; without 12 V the chip is a read-only memory that ignores commands. A
// byte programs once its pulses add up to about 10 us, the array erases once
// its erase pulses add up to about 1 s.
//
// Not modelled: cells that program or erase at different speeds, the margin
// voltages of the verify modes, over-erasure of bytes not programmed to 00
// first, and the stop timer that ends a pulse the host forgets.
class Intel28F0x0Chip : public FlashChip {
public:
    explicit Intel28F0x0Chip(const FlashSetup& setup);

    uint8_t Read(const SocketPins& pins, Nanos now) override;
    void Write(const SocketPins& pins, uint8_t value, Nanos now) override;
    void Settle() override;

private:
    enum class Mode : uint8_t { Array, Id, Erasing, EraseVerify, Programming, ProgramVerify };
    enum class Step : uint8_t { Command, EraseConfirm, ProgramData, ResetConfirm };

    void EndPulse(Nanos now);
    void Command(uint32_t address, uint8_t command);
    void ToArray(Nanos now);
    uint8_t EraseVerifyByte() const;
    uint8_t ProgramVerifyByte() const;

    Mode mode_ = Mode::Array;
    Step step_ = Step::Command;
    Nanos pulseStart_ = 0;
    Nanos eraseTime_ = 0;   // summed over the pulses of one erase
    Nanos programTime_ = 0; // summed over the pulses at the latched address
    uint32_t latched_ = 0;
    uint8_t pulseData_ = 0;
};

} // namespace sim
