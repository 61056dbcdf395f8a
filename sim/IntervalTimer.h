#pragma once

#include "sim/ChipModel.h"

#include <cstdint>

namespace sim {

// Channel 1 of the interval timer in virtual time: counts down from the
// reload value to 1 at 1,193,182 Hz and reloads. The count is kept up to date
// as time advances; the fraction of a tick is carried as a phase, so a port
// access costs an addition and a compare, not a division.
class IntervalTimer {
public:
    // stepNs: the virtual duration of one port access.
    explicit IntervalTimer(Nanos stepNs);

    // One port access has passed.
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
    // Any span of virtual time has passed (sleeps).
    void Advance(Nanos ns);
    // Takes as many port accesses as it needs for the count to change and
    // returns how many it took; 0 where every access changes the count anyway.
    uint64_t StepToNextTick()
    {
        if (stepTicks > 0)
            return 0;
        uint64_t steps = (kPhasePerTick - phase + stepPhase - 1) / stepPhase;
        phase = phase + steps * stepPhase - kPhasePerTick;
        CountDown(1);
        return steps;
    }
    // Starts counting from a new reload value; 0 stands for 65536.
    void Load(uint8_t value);
    // Low byte of the current count.
    uint8_t Read() const { return static_cast<uint8_t>(count); }

    static constexpr uint64_t kHz = 1193182;

private:
    static constexpr uint64_t kPhasePerTick = 1000000000; // phase units: ns * Hz

    void CountDown(uint64_t ticks)
    {
        if (ticks >= reload)
            ticks %= reload;
        count -= static_cast<int32_t>(ticks);
        if (count < 1)
            count += static_cast<int32_t>(reload);
    }

    uint64_t stepTicks;
    uint64_t stepPhase;
    uint64_t phase = 0;
    uint32_t reload = 18;
    int32_t count = 18;
};

} // namespace sim
