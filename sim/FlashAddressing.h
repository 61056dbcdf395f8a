#pragma once

#include "sim/ChipModel.h"

#include <algorithm>
#include <cstdint>

namespace sim {

// How a part forms its cell address: A0-A16 (A0-A15 on a 64 KB part) from the
// address lines, A17 from pin 30 and A18 from pin 1 where the part has them
// there. Higher address lines are not connected.
struct FlashAddressing {
    uint32_t lineMask = 0;
    bool a17AtPin30 = false;
    bool a18AtPin1 = false;

    static FlashAddressing ForPart(uint32_t bytes, bool a17AtPin30, bool a18AtPin1)
    {
        constexpr uint32_t kLinesWithoutPins = 0x20000;
        return FlashAddressing{std::min(bytes, kLinesWithoutPins) - 1, a17AtPin30, a18AtPin1};
    }

    uint32_t Decode(const SocketPins& pins) const
    {
        uint32_t address = pins.address & lineMask;
        if (a17AtPin30 && IsHigh(pins.pin30)) {
            address |= 1u << 17;
        }
        if (a18AtPin1 && IsHigh(pins.pin1)) {
            address |= 1u << 18;
        }
        return address;
    }
};

} // namespace sim
