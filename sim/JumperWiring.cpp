#include "sim/JumperWiring.h"

namespace sim {

namespace {

Level RailLevel(char jp3)
{
    switch (jp3) {
    case '1':
        return Level::High;
    case '3':
        return Level::Volt12;
    default:
        return Level::Open;
    }
}

PinWire Wire(char jumper, uint8_t addressBit, Level rail)
{
    PinWire wire;
    wire.followsAddress = jumper == '1';
    wire.addressBit = addressBit;
    wire.fixed = jumper == '3' ? rail : Level::Open;
    return wire;
}

bool NeedsTwelveVolts(PinUse use) { return use == PinUse::Vpp || use == PinUse::PowerDown; }

// How a jumper wires a pin that has use, where '1' gives it addressLine.
char PinJumper(PinUse use, PinUse addressLine)
{
    if (use == addressLine)
        return '1';
    if (use == PinUse::ResetIn || NeedsTwelveVolts(use))
        return '3';
    return '2';
}

} // namespace

std::string JumpersFor(PinUse pin1, PinUse pin30)
{
    char rail = NeedsTwelveVolts(pin1) || NeedsTwelveVolts(pin30) ? '3' : '1';
    return std::string{PinJumper(pin30, PinUse::A17), PinJumper(pin1, PinUse::A18), rail, '1'};
}

JumperWiring JumperWiring::From(const std::string& jumpers)
{
    Level rail = RailLevel(jumpers[2]);
    JumperWiring wiring;
    wiring.rail = rail;
    wiring.pin30 = Wire(jumpers[0], 17, rail);
    wiring.pin1 = Wire(jumpers[1], 18, rail);
    wiring.signature = jumpers[3] == '3';
    return wiring;
}

} // namespace sim
