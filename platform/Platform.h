#pragma once

#include "platform/PortMap.h"

#include <cstdint>

// Everything the program needs from the machine: byte ports, interrupts around
// command sequences, a millisecond sleep and a clock in whole seconds (and in
// milliseconds, for rates and estimates).
class Platform {
public:
    virtual ~Platform() = default;

    virtual uint8_t In(uint16_t port) = 0;
    virtual void Out(uint16_t port, uint8_t value) = 0;
    virtual void DisableInterrupts() = 0;
    virtual void EnableInterrupts() = 0;
    // Keeps counting while interrupts are disabled.
    virtual void SleepMs(unsigned ms) = 0;
    virtual long Seconds() = 0;
    // The same clock in milliseconds.
    virtual int64_t Milliseconds() { return int64_t{Seconds()} * 1000; }
    // Reads the timer port until its count, reloaded with reload, has moved on
    // by at least ticks (one tick when ticks is below 1), as the tick wait
    // does; a backend that keeps the time itself may reach the state those
    // reads would leave in one step and return true. False: the caller reads
    // the port itself.
    virtual bool WaitTimerTicks(int16_t /*ticks*/, uint8_t /*reload*/) { return false; }
    // False when the scheduler may interrupt the program at any moment, so
    // that a page load can be torn apart (no real-time priority).
    virtual bool HoldsRealtime() const { return true; }
    // Whether path names a file that the backend itself works on (a file of
    // the virtual board), which the program must not write.
    virtual bool IsOwnFile(const char* /*path*/) { return false; }
    // Ends the run on this platform (the virtual board saves its images);
    // false when that failed.
    virtual bool Finish() { return true; }
};

namespace platform_detail {
extern Platform* current;
}

// The backend in use, chosen once at start (or by a test).
inline Platform& CurrentPlatform() { return *platform_detail::current; }
inline void UsePlatform(Platform* platform) { platform_detail::current = platform; }

inline uint8_t PortIn(uint16_t port) { return platform_detail::current->In(port); }
inline void PortOut(uint16_t port, uint8_t value) { platform_detail::current->Out(port, value); }
inline void DisableInterrupts() { platform_detail::current->DisableInterrupts(); }
inline void EnableInterrupts() { platform_detail::current->EnableInterrupts(); }
inline void SleepMs(unsigned ms) { platform_detail::current->SleepMs(ms); }
inline long ClockSeconds() { return platform_detail::current->Seconds(); }
inline int64_t ClockMilliseconds() { return platform_detail::current->Milliseconds(); }
inline bool HoldsRealtime() { return platform_detail::current->HoldsRealtime(); }
