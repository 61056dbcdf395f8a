#pragma once

#include "platform/Platform.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sim {

// One line of a bus script, in the line format of the bus trace:
// "out 1f3 80", "in 1f4", "in 1f4 00/80" (expected value, optional mask),
// "in 1f4 ~/40" (the masked bits differ from the previous read of the port),
// "in 1f4 =/40" (they equal it), "sleep 10", "cli", "sti"; a leading time is
// allowed and ignored.
struct BusStep {
    enum Kind : uint8_t { Out, In, InterruptsOff, InterruptsOn, Sleep };
    // What a read is compared with: the expected value, or the previous read.
    enum Compare : uint8_t { Value, Differs, Same };
    Kind kind = Out;
    Compare compare = Value;
    int line = 0;
    uint16_t port = 0;
    uint8_t value = 0; // byte written, or expected
    uint8_t mask = 0;  // bits of an expected value that must match; 0: unchecked
    unsigned ms = 0;   // length of a sleep
};

// Reads a whole script; blank lines and text from '#' on are left out. On a
// bad line error names the line and what is accepted.
bool ParseBusScript(const std::string& text, std::vector<BusStep>& steps, std::string& error);

// Runs the steps on the platform; every read that differs from its expected
// value adds a German line naming the script line to mismatches.
void RunBusScript(const std::vector<BusStep>& steps, Platform& platform, std::vector<std::string>& mismatches);

} // namespace sim
