#pragma once

#include <cstdint>

// The units every clock of the program and the virtual board counts in.
constexpr uint64_t kNanosPerMicro = 1000;
constexpr uint64_t kNanosPerMilli = 1000 * kNanosPerMicro;
constexpr uint64_t kNanosPerSecond = 1000 * kNanosPerMilli;

// Input clock of the PC's interval timer: one tick is 1/1,193,182 s, about
// 0.838 µs.
constexpr uint64_t kTimerHz = 1193182;
