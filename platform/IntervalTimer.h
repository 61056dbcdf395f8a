#pragma once

#include "platform/TimeUnits.h"

#include <cstdint>

// Channel 1 of the PC's interval timer as port 0x41 shows it: counts down
// from the reload value to 1 at 1,193,182 Hz and reloads; a read gives the
// low byte of the count. Every backend serves the port from this model: the
// real ports from the monotonic clock, the virtual board from virtual time.
// The fraction of a tick is carried as a phase, so a fixed step costs an
// addition and a compare, not a division.
class IntervalTimer {
public:
    // stepNs: the span that Step() advances (one port access of the virtual
    // board); 0 where time passes only through Advance and CountDown.
    explicit IntervalTimer(uint64_t stepNs = 0);

    // One step has passed.
    void Step()
    {
        phase += stepPhase;
        uint64_t ticks = stepTicks;
        if (phase >= kPhasePerTick) {
            phase -= kPhasePerTick;
            ++ticks;
        }
        CountDown(ticks);
    }
    // Any span of time has passed.
    void Advance(uint64_t ns);
    // Takes as many steps as it needs for the count to change and returns
    // how many it took; 0 where every step changes the count anyway.
    uint64_t StepToNextTick()
    {
        if (stepTicks > 0 || stepPhase == 0)
            return 0;
        uint64_t steps = (kPhasePerTick - phase + stepPhase - 1) / stepPhase;
        phase = phase + steps * stepPhase - kPhasePerTick;
        CountDown(1);
        return steps;
    }
    // Takes steps until the count has moved on by at least ticks and returns
    // how many it took: the state Step() reaches when called that often.
    uint64_t StepUntilMoved(uint64_t ticks)
    {
        uint64_t perStep = stepTicks * kPhasePerTick + stepPhase;
        uint64_t steps = (ticks * kPhasePerTick - phase + perStep - 1) / perStep;
        uint64_t total = phase + steps * perStep;
        phase = total % kPhasePerTick;
        CountDown(total / kPhasePerTick);
        return steps;
    }
    // Whether every step moves the count, as a reader reloading with reload
    // sees it, by what it really moved: the timer is loaded with reload, a
    // step takes time, and no step takes a whole period.
    bool StepsReadTrueWith(uint32_t readerReload) const
    {
        return reload == readerReload && (stepTicks != 0 || stepPhase != 0) && stepTicks + 1 < reload;
    }
    // Whole ticks have passed.
    void CountDown(uint64_t ticks)
    {
        if (ticks >= reload)
            ticks %= reload;
        count -= static_cast<int32_t>(ticks);
        if (count < 1)
            count += static_cast<int32_t>(reload);
    }
    // Starts counting from a new reload value as written to the port; 0
    // stands for 65536, as on the 8254.
    void Load(uint8_t value);
    // Low byte of the current count.
    uint8_t Read() const { return static_cast<uint8_t>(count); }

private:
    static constexpr uint64_t kPhasePerTick = kNanosPerSecond; // phase units: ns * Hz

    uint64_t stepTicks;
    uint64_t stepPhase;
    uint64_t phase = 0;
    // The firmware's reload value until the program loads its own.
    uint32_t reload = 18;
    int32_t count = 18;
};
