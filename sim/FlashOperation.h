#pragma once

#include "platform/TimeUnits.h"
#include "sim/ChipModel.h"

namespace sim {

constexpr Nanos kMicrosecond = kNanosPerMicro;
constexpr Nanos kMillisecond = kNanosPerMilli;
constexpr Nanos kSecond = kNanosPerSecond;
// A stamp later than any cycle: catching up to it finishes all work that can finish.
constexpr Nanos kEndOfTime = ~Nanos{0};

// Work running inside a chip (a program or an erase): when it ends, whether
// it has overrun the part's maximum time, and the toggle bits a polling host
// sees meanwhile.
class FlashOperation {
public:
    // A stalled operation never ends; it counts as overrun once the limit has passed.
    void Start(Nanos now, Nanos duration, Nanos limit, bool stalls)
    {
        end_ = now + duration;
        limit_ = now + limit;
        running_ = true;
        stalls_ = stalls;
        phase_ = false;
        refusalNoted_ = false;
    }
    void Stop() { running_ = false; }
    bool Running() const { return running_; }
    bool EndedBy(Nanos now) const { return running_ && !stalls_ && now >= end_; }
    bool Overran(Nanos now) const { return now >= limit_; }
    Nanos End() const { return end_; }

    // The toggle bits change on every status read.
    uint8_t Toggle(uint8_t bits)
    {
        phase_ = !phase_;
        return phase_ ? bits : 0;
    }

    // True once per operation, so a host that keeps writing to a busy chip leaves one note.
    bool FirstRefusal()
    {
        bool first = !refusalNoted_;
        refusalNoted_ = true;
        return first;
    }

private:
    Nanos end_ = 0;
    Nanos limit_ = 0;
    bool running_ = false;
    bool stalls_ = false;
    bool phase_ = false;
    bool refusalNoted_ = false;
};

} // namespace sim
