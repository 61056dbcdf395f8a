#include "platform/IntervalTimer.h"

IntervalTimer::IntervalTimer(uint64_t stepNs)
    : stepTicks(stepNs * kHz / kPhasePerTick), stepPhase(stepNs * kHz % kPhasePerTick)
{
}

void IntervalTimer::Advance(uint64_t ns)
{
    // Split off whole seconds so that ns * Hz cannot overflow.
    uint64_t seconds = ns / 1000000000;
    uint64_t rest = ns % 1000000000;
    phase += rest * kHz;
    uint64_t ticks = seconds * kHz + phase / kPhasePerTick;
    phase %= kPhasePerTick;
    CountDown(ticks);
}

void IntervalTimer::Load(uint8_t value)
{
    reload = value == 0 ? 65536u : value;
    count = static_cast<int32_t>(reload);
}
