#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sim {

// Virtual time of the board, in nanoseconds since the start of the run.
using Nanos = uint64_t;

// Level at a socket pin that the jumpers wire to an address line, leave open
// or connect to the programming rail.
enum class Level : uint8_t { Low, High, Open, Volt12 };

// What one bus cycle presents at the socket.
struct SocketPins {
    uint32_t address; // A0-A19 as the 8255 drives them (port C, port B, port A bits 0-3)
    Level pin1;       // through JP2: A18, open or the programming rail
    Level pin30;      // through JP1: A17, open or the programming rail
};

// What a part has at socket pins 1 and 30.
enum class PinUse : uint8_t { NotConnected, A17, A18, ResetIn, Vpp, PowerDown };

inline bool IsHigh(Level level) { return level == Level::High || level == Level::Volt12; }

enum class Fault : uint8_t { None, ProgramTimeout, EraseTimeout, EraseIncomplete };

// How a chip starts the run, as the board file sets it.
struct ChipSettings {
    Fault fault = Fault::None;
    // Page-write parts: software data protection on or off; unset, as the part leaves the factory.
    std::optional<bool> protectedWrites = std::nullopt;
    uint8_t status = 0x80;       // boot-block parts: the status register at power-on
    bool startsInIdMode = false; // page-write parts: left in identification mode by an earlier run
};

// The contents of one chip, from address 0; saved to the image file when changed.
struct ChipMemory {
    std::vector<uint8_t> bytes;
    bool changed = false;
};

// Receives the notes a chip model makes for the bus trace.
class NoteSink {
public:
    virtual ~NoteSink() = default;
    // False while notes would be dropped; models then skip formatting them,
    // which keeps them cheap and safe while a signal ends the run.
    virtual bool Wanted() const = 0;
    virtual void Note(const std::string& text) = 0;
};

// A chip in a socket: a state machine driven by read and write cycles and by
// virtual time. Commands arriving while the chip is busy are ignored; work in
// progress is evaluated lazily from the time stamps of the cycles.
class ChipModel {
public:
    virtual ~ChipModel() = default;
    virtual uint8_t Read(const SocketPins& pins, Nanos now) = 0;
    virtual void Write(const SocketPins& pins, uint8_t value, Nanos now) = 0;
    // Lets work in progress (a loaded page, a running erase) finish, as a
    // powered chip would after the run; called before the contents are saved.
    virtual void Settle() = 0;
};

// What the board needs to know of a part, flash or EPROM.
struct PartInfo {
    std::string name;
    uint32_t bytes = 0;
    uint8_t maker = 0;
    uint8_t device = 0;
    PinUse pin1 = PinUse::NotConnected;
    PinUse pin30 = PinUse::NotConnected;
    bool fiveVoltOnly = true;
};

} // namespace sim
