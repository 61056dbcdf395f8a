#pragma once

#include "sim/ChipModel.h"
#include "sim/JumperWiring.h"

#include <cstdint>

namespace sim {

// What the board puts on the socket pins that port accesses do not show:
// pins 1 and 30 of the sockets and the programming rail.
class SocketPinLevels {
public:
    virtual ~SocketPinLevels() = default;
    // Pins 1 and 30 while address is on the address lines; driven is false
    // while the 8255 leaves its ports floating.
    virtual void Pins(uint32_t address, bool driven, Level& pin1, Level& pin30) const = 0;
    // The programming rail: 0, 5 or 12 volts.
    virtual unsigned RailVolts() const = 0;
};

// The levels that a jumper setting gives.
class JumperPinLevels : public SocketPinLevels {
public:
    explicit JumperPinLevels(const JumperWiring& wiring) : wiring(wiring) {}

    void Pins(uint32_t address, bool driven, Level& pin1, Level& pin30) const override
    {
        pin1 = At(wiring.pin1, address, driven);
        pin30 = At(wiring.pin30, address, driven);
    }
    unsigned RailVolts() const override
    {
        return wiring.rail == Level::Volt12 ? 12 : wiring.rail == Level::High ? 5 : 0;
    }

private:
    static Level At(const PinWire& wire, uint32_t address, bool driven)
    {
        return wire.followsAddress && !driven ? Level::Open : wire.At(address);
    }

    JumperWiring wiring;
};

} // namespace sim
