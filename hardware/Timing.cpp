#include "hardware/Timing.h"

#include "hardware/Progress.h"
#include "platform/Platform.h"

#include <cstdio>

void StartTickCounter()
{
    PortOut(kTimerPort, kTickReload);
    (void)PortIn(kTimerPort);
}

void WaitTicks(int16_t n)
{
    if (CurrentPlatform().WaitTimerTicks(n, kTickReload))
        return;
    int remaining = n;
    uint8_t previous = PortIn(kTimerPort);
    for (;;) {
        uint8_t current = PortIn(kTimerPort);
        if (current == previous)
            continue;
        remaining -= current < previous ? previous - current : kTickReload + previous - current;
        if (remaining <= 0)
            return;
        previous = current;
    }
}

void TimeoutWatch::Start(int16_t seconds)
{
    running = true;
    limit = seconds;
    start = static_cast<int32_t>(ClockSeconds());
    last = start;
    expired = false;
    countdown = kChecksBetweenReadings;
}

void TimeoutWatch::Stop()
{
    running = false;
    expired = false;
    countdown = kChecksBetweenReadings;
}

bool TimeoutWatch::Expired()
{
    if (!running)
        return false;
    if (expired)
        return true;
    if (countdown > 0) {
        --countdown;
        return false;
    }
    countdown = kChecksBetweenReadings;
    int32_t now = static_cast<int32_t>(ClockSeconds());
    // The dots mark a long wait, unless the progress line shows it.
    if (now != last && now > start + 1 && limit > 1 && !ProgressShown()) {
        std::fputs(".", stdout);
        std::fflush(stdout);
    }
    ProgressTick();
    last = now;
    expired = start + limit < now;
    return expired;
}

namespace {
TimeoutWatch processWatch;
}

void TimeoutStart(int16_t seconds) { processWatch.Start(seconds); }
bool TimeoutExpired() { return processWatch.Expired(); }
