#pragma once

#include "sim/FlashChip.h"

#include <cstdint>
#include <vector>

namespace sim {

// 12 V bulk-erase flash without a write state machine: the host times every
// erase and program pulse and checks the result in the verify modes. Pin 1 is
// Vpp; without 12 V the chip is a read-only memory that ignores commands. A
// byte programs once its pulses add up to about 10 us, the array erases once
// its erase pulses add up to about 1 s. The integrated stop timer (Intel
// 28F010 datasheet 290207) ends a program pulse after about 10 us and an erase
// pulse after about 10 ms, so a longer pulse counts only that far. An erase
// that starts while bytes are not 00 over-erases them: once the array has
// erased they read back unreliably, until they are programmed to 00 and erased
// again.
//
// Not modelled: cells that program or erase at different speeds, the margin
// voltages of the verify modes, the column leakage by which an over-erased
// cell spoils its neighbours, and over-erasure kept across runs (the image
// holds the erased value). That the second sources have the same stop timer
// is not confirmed by their datasheets.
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
    uint8_t EraseVerifyByte();
    uint8_t ProgramVerifyByte();
    void StartErase(Nanos now);
    void EraseArray();
    // The byte at address as a read shows it: an over-erased one differs from read to read.
    uint8_t Cell(uint32_t address);

    Mode mode_ = Mode::Array;
    Step step_ = Step::Command;
    Nanos pulseStart_ = 0;
    Nanos eraseTime_ = 0;   // summed over the pulses of one erase
    Nanos programTime_ = 0; // summed over the pulses at the latched address
    uint32_t latched_ = 0;
    uint8_t pulseData_ = 0;
    std::vector<uint8_t> cellState_; // kStressed, kOverErased per byte
    uint32_t overErased_ = 0;        // bytes in kOverErased
    bool stressMarked_ = false;      // the array has not changed since its bytes above 00 were marked
    uint8_t unreliableBit_ = 0;
};

} // namespace sim
