#pragma once

#include "platform/Platform.h"

#include <bitset>
#include <cstdint>
#include <string>

// The ports of the Linux PC the program runs on. IDE register blocks are
// opened with ioperm on first use; timer channel 1 is never touched but
// served from the monotonic clock.
class RealPorts : public Platform {
public:
    using Clock = int64_t (*)();              // nanoseconds, monotonic
    using Grant = int (*)(uint16_t from);     // opens 8 ports: 0 or an errno value

    // Runs the process with real-time priority and locked memory, when
    // allowed, from the first port access on.
    RealPorts();
    // Leaves scheduling alone (tests).
    RealPorts(Clock clock, Grant grant);

    uint8_t In(uint16_t port) override;
    void Out(uint16_t port, uint8_t value) override;
    void DisableInterrupts() override;
    void EnableInterrupts() override;
    void SleepMs(unsigned ms) override;
    long Seconds() override;

private:
    void Open(uint16_t port);
    uint8_t TimerCount() const;

    Clock clock;
    Grant grant;
    std::bitset<0x10000 / 8> opened;
    int64_t timerStart;   // clock reading when the counter was last loaded
    unsigned timerReload = 18;
    bool wantsRealtime = false;
};

// Timer channel 1 count at a time after loading: runs down from the reload
// value to 1 at 1,193,182 Hz and reloads.
uint8_t TimerCountAt(int64_t elapsedNs, unsigned reload);

// The message for ports that could not be opened.
std::string PortPermissionMessage(uint16_t from, int error, bool root);
