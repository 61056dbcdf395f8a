#pragma once

#include "platform/TimeUnits.h"

#include <cstdint>

// Channel 1 of the interval timer counts down from this value to 1 and reloads:
// 240 ticks = 201 µs per period, a count that one byte read of port 0x41 holds
// whole, so the wrap correction of WaitTicks adds exactly 240.
constexpr uint8_t kTickReload = 240;

// The tick count nearest to a wait of microseconds: waits are written as
// times, and the counter counts them in ticks.
constexpr int16_t TicksIn(double microseconds)
{
    return static_cast<int16_t>(microseconds * kNanosPerMicro * kTimerHz / kNanosPerSecond + 0.5);
}

// Loads channel 1 with the reload value; every tick wait depends on it.
void StartTickCounter();

// Busy-waits until the counter has advanced by at least n ticks (always at
// least one change of the counter).
void WaitTicks(int16_t n);

// Coarse watch in whole seconds, cheap enough to ask after every poll: the
// clock is read on one check in 101. A watch that is not running (never
// started, or stopped) never expires.
class TimeoutWatch {
public:
    void Start(int16_t seconds);
    void Stop();
    bool Expired();

private:
    // Checks that pass without reading the clock, which is slow to read.
    static constexpr int16_t kChecksBetweenReadings = 100;

    bool running = false;
    int32_t limit = 0;
    int32_t start = 0;
    int32_t last = 0;
    bool expired = false;
    int16_t countdown = kChecksBetweenReadings;
};

// The process-wide watch that the chip families start and poll.
void TimeoutStart(int16_t seconds);
bool TimeoutExpired();
