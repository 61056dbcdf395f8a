#pragma once

#include "tests/fakes/RecordingPlatform.h"

#include <cstdio>
#include <string>
#include <vector>

// A recording platform that traces the board accesses and keeps how many
// ticks passed before each (its counter drops one tick per timer read), and
// whose board ports read back what was last written to them.
class BusRecorder : public RecordingPlatform {
public:
    BusRecorder()
    {
        reader = [this](uint16_t port) { return latched[port]; };
    }

    uint8_t In(uint16_t port) override
    {
        if (port == kTimerPort) {
            ++ticks;
            return RecordingPlatform::In(port);
        }
        uint8_t value = RecordingPlatform::In(port);
        Add("in  %03x %02x", port, value);
        return value;
    }
    void Out(uint16_t port, uint8_t value) override
    {
        RecordingPlatform::Out(port, value);
        if (port == kTimerPort)
            return;
        latched[port] = value;
        Add("out %03x %02x", port, value);
    }

    // The board accesses: "out 1f2 45", "in  1f0 01".
    std::vector<std::string> Trace() const { return trace; }
    // Ticks that passed from access from to access to of the trace.
    unsigned TicksBetween(size_t from, size_t to) const { return at[to] - at[from]; }
    // Ticks that passed after the last access.
    unsigned TicksSinceLast() const { return ticks - at.back(); }

    uint8_t latched[0x400] = {};

private:
    void Add(const char* format, uint16_t port, uint8_t value)
    {
        char line[32];
        std::snprintf(line, sizeof line, format, port, value);
        trace.push_back(line);
        at.push_back(ticks);
    }

    std::vector<std::string> trace;
    std::vector<unsigned> at; // ticks before each access
    unsigned ticks = 0;
};
