#include "platform/IntervalTimer.h"

IntervalTimer::IntervalTimer(uint64_t stepNs)
    : stepTicks(stepNs * kTimerHz / kPhasePerTick), stepPhase(stepNs * kTimerHz % kPhasePerTick)
{
}

void IntervalTimer::Advance(uint64_t ns)
{
    // Split off whole seconds so that ns * Hz cannot overflow.
    uint64_t seconds = ns / kNanosPerSecond;
    uint64_t rest = ns % kNanosPerSecond;
    phase += rest * kTimerHz;
    uint64_t ticks = seconds * kTimerHz + phase / kPhasePerTick;
    phase %= kPhasePerTick;
    CountDown(ticks);
}

void IntervalTimer::Load(uint8_t value)
{
    reload = value == 0 ? 65536u : value;
    count = static_cast<int32_t>(reload);
}
