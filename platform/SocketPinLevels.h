#pragma once

#include <cstdint>

// A socket pin as a waveform shows it: driven low or high, left open, or
// not known to the program.
enum class PinLevel : uint8_t { Low, High, Open, Unknown };

// What the board puts on the socket pins that port accesses do not show:
// pins 1 and 30 of the sockets and the programming rail.
class SocketPinLevels {
public:
    virtual ~SocketPinLevels() = default;
    // Pins 1 and 30 while address is on the address lines; driven is false
    // while the 8255 leaves its ports floating.
    virtual void Pins(uint32_t address, bool driven, PinLevel& pin1, PinLevel& pin30) const = 0;
    // The programming rail in volts (0, 5 or 12); false when it is not known.
    virtual bool RailVolts(unsigned& volts) const = 0;
};

// A real board: its jumpers are set by hand, so the program knows neither
// pins 1 and 30 nor the rail.
class UnknownPinLevels : public SocketPinLevels {
public:
    void Pins(uint32_t, bool, PinLevel& pin1, PinLevel& pin30) const override { pin1 = pin30 = PinLevel::Unknown; }
    bool RailVolts(unsigned&) const override { return false; }
};
