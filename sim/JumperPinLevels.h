#pragma once

#include "platform/SocketPinLevels.h"
#include "sim/ChipModel.h"
#include "sim/JumperWiring.h"

#include <cstdint>

namespace sim {

// The levels that a jumper setting gives.
class JumperPinLevels : public SocketPinLevels {
public:
    explicit JumperPinLevels(const JumperWiring& wiring) : wiring(wiring) {}

    void Pins(uint32_t address, bool driven, PinLevel& pin1, PinLevel& pin30) const override
    {
        pin1 = At(wiring.pin1, address, driven);
        pin30 = At(wiring.pin30, address, driven);
    }
    bool RailVolts(unsigned& volts) const override
    {
        volts = wiring.rail == Level::Volt12 ? 12 : wiring.rail == Level::High ? 5 : 0;
        return true;
    }

private:
    static PinLevel At(const PinWire& wire, uint32_t address, bool driven)
    {
        if (wire.followsAddress && !driven)
            return PinLevel::Open;
        switch (wire.At(address)) {
        case Level::Low:
            return PinLevel::Low;
        case Level::Open:
            return PinLevel::Open;
        default:
            return PinLevel::High;
        }
    }

    JumperWiring wiring;
};

} // namespace sim
