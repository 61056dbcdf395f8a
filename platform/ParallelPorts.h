#pragma once

#include <cstdint>

// The board's 8255: three latched ports and the control register. After the
// mode word 0x80 all ports are outputs and read back what was written; in any
// other mode (and before the first mode word) they read 0xFF. Bits stuck at 1
// on port A (a bad cable) show in what is read back.
class ParallelPorts {
public:
    explicit ParallelPorts(uint8_t stuckBitsA) : stuckA(stuckBitsA) {}

    uint8_t Read(unsigned port) const
    {
        if (!outputs)
            return 0xFF;
        return port == 0 ? static_cast<uint8_t>(latch[0] | stuckA) : latch[port];
    }
    void Write(unsigned port, uint8_t value)
    {
        latch[port] = value;
        address = latch[2] | static_cast<uint32_t>(latch[1]) << 8 | static_cast<uint32_t>(latch[0] & 0x0F) << 16;
    }
    // A mode word (bit 7 set) clears the latches, as the chip does; single
    // bit set/reset words are not used by the board and are ignored.
    void Control(uint8_t value)
    {
        if (!(value & 0x80))
            return;
        outputs = value == 0x80;
        latch[0] = latch[1] = latch[2] = 0;
        address = 0;
    }
    // A0-A19: port C, port B, port A bits 0-3.
    uint32_t Address() const { return address; }
    // True while the ports drive their latches (after the mode word 0x80).
    bool Driving() const { return outputs; }

private:
    uint8_t latch[3] = {0, 0, 0};
    uint8_t stuckA;
    bool outputs = false;
    uint32_t address = 0;
};
