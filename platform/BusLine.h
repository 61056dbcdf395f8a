#pragma once

#include <cstddef>
#include <cstdint>

// One line of a bus trace: a port access, an interrupt switch or a sleep, at a
// time in nanoseconds, printed in microseconds with three decimals.
enum class BusEvent : uint8_t { Out, In, InterruptsOff, InterruptsOn, Sleep };

// Room for the longest line, line end included.
constexpr size_t kBusLineMax = 48;

// Writes the line into `line` (kBusLineMax bytes) and returns its length. It
// calls no library function, so a signal handler may use it. `value` is the
// byte of an access or the milliseconds of a sleep.
size_t FormatBusLine(char* line, BusEvent event, uint64_t atNs, uint16_t port, unsigned value);
