#pragma once

#include "sim/ChipModel.h"

#include <string>

namespace sim {

// A socket pin as a jumper wires it: to an address line, or to a fixed level
// (open, or the programming rail).
struct PinWire {
    bool followsAddress = false;
    uint8_t addressBit = 0;
    Level fixed = Level::Open;

    Level At(uint32_t address) const
    {
        if (!followsAddress)
            return fixed;
        return (address >> addressBit) & 1 ? Level::High : Level::Low;
    }
};

// What JP1 to JP4 make of the sockets: JP1 wires pin 30 (A17, open or the
// rail), JP2 pin 1 (A18, open or the rail), JP3 sets the rail (5 V, off or
// 12 V), JP4 at 2-3 sets up the signature read. JP5 changes nothing here.
struct JumperWiring {
    PinWire pin1;
    PinWire pin30;
    Level rail = Level::Open; // JP3: 5 V (High), off (Open) or 12 V
    bool signature = false;

    // jumpers: five characters of 1, 2 or 3 for JP1 to JP5.
    static JumperWiring From(const std::string& jumpers);
};

// JP1 to JP4 that give a part's pins 1 and 30 their functions on this board:
// an address pin follows its address line, RESET#, RP# and Vpp get the rail
// (12 V where a pin is Vpp or RP#, else 5 V), an unconnected pin stays open,
// JP4 stays normal.
std::string JumpersFor(PinUse pin1, PinUse pin30);

} // namespace sim
