#pragma once

#include "sim/ChipModel.h"

namespace sim {

// A UV EPROM: read only. Parts above 256 KB are wired with A18 and A19
// exchanged (port A bit 3 carries A18, bit 2 A19); smaller ones decode the
// address bits they have.
//
// Not modelled: programming with Vpp pulses, erasure by UV light, and the
// signature mode, which the board answers for every part.
class EpromChip : public ChipModel {
public:
    explicit EpromChip(const ChipMemory& memory);

    uint8_t Read(const SocketPins& pins, Nanos now) override;
    void Write(const SocketPins& pins, uint8_t value, Nanos now) override;
    void Settle() override;

private:
    uint32_t ChipAddress(uint32_t address) const;

    const ChipMemory& memory;
    uint32_t mask;
    bool swapHighBits;
};

} // namespace sim
