#pragma once

#include "hardware/Timing.h"

#include <cstdint>

// Where a poll of the chip stands: still busy, or ended because the chip did
// what was asked, refused it, or was still busy when the poll's limit ran out.
enum class PollState : uint8_t { Busy, Done, Refused, TimedOut };

// What one read of the chip showed, and at the end of a poll what its last
// read showed: cause names a refusal or time-out in the family's words.
struct PollOutcome {
    PollState state;
    const char* cause;

    bool Done() const { return state == PollState::Done; }
};

inline constexpr PollOutcome kChipBusy{PollState::Busy, ""};
inline constexpr PollOutcome kChipDone{PollState::Done, ""};
inline constexpr PollOutcome kPollTimedOut{PollState::TimedOut, "Timeout"};
inline constexpr PollOutcome Refusal(const char* cause) { return {PollState::Refused, cause}; }

// Reads the chip with look until a read shows it no longer busy, asking
// limitLeft only after a busy read: the last read decides, so a chip that
// answers on the read where the limit runs out has answered.
template <typename Look, typename LimitLeft>
PollOutcome PollChip(Look look, LimitLeft limitLeft)
{
    for (;;) {
        PollOutcome seen = look();
        if (seen.state != PollState::Busy)
            return seen;
        if (!limitLeft())
            return kPollTimedOut;
    }
}

// A poll bounded by the process-wide watch, started with seconds.
template <typename Look>
PollOutcome PollWithin(int16_t seconds, Look look)
{
    TimeoutStart(seconds);
    return PollChip(look, [] { return !TimeoutExpired(); });
}

// A poll bounded by a count of reads.
template <typename Look>
PollOutcome PollTimes(int reads, Look look)
{
    return PollChip(look, [&reads] { return --reads > 0; });
}
