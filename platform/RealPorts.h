#pragma once

#include "platform/IntervalTimer.h"
#include "platform/Platform.h"
#include "platform/PortTrace.h"

#include <bitset>
#include <cstdint>
#include <memory>
#include <string>

// The ports of the Linux PC the program runs on. IDE register blocks are
// opened with ioperm on first use; timer channel 1 is never touched but
// served from the monotonic clock.
class RealPorts : public Platform {
public:
    using Clock = int64_t (*)();          // nanoseconds, monotonic
    using Grant = int (*)(uint16_t from); // opens 8 ports: 0 or an errno value
    using Reader = uint8_t (*)(uint16_t port);
    using Writer = void (*)(uint16_t port, uint8_t value);
    using Claims = std::string (*)();        // the text of /proc/ioports
    using Note = void (*)(const char* line); // a line for the diagnostic trace

    // Runs the process with real-time priority and locked memory, when
    // allowed, from the first port access on; traces into BRENNER_TRACE when
    // it is set.
    RealPorts();
    // Leaves scheduling alone (tests); null port functions mean the
    // machine's own, null claims none.
    RealPorts(Clock clock, Grant grant, Reader in = nullptr, Writer out = nullptr, Claims claims = nullptr);

    uint8_t In(uint16_t port) override;
    void Out(uint16_t port, uint8_t value) override;
    void DisableInterrupts() override;
    void EnableInterrupts() override;
    void SleepMs(unsigned ms) override;
    long Seconds() override;
    int64_t Milliseconds() override;
    bool HoldsRealtime() const override { return realtime; }
    bool Finish() override;

    // Records every port access, interrupt switch and sleep into that file
    // from the first port access on.
    void TraceTo(const std::string& path);
    // Where the ports report what they did for the diagnostic trace (whether
    // real-time priority was granted); without it, nowhere.
    void NoteTo(Note sink) { note = sink; }

private:
    void Open(uint16_t port);
    // Lets the timer count up to the clock's present reading.
    void AdvanceTimer();
    void Trace(BusEvent event, uint16_t port, unsigned value)
    {
        if (trace)
            trace->Record(event, clock() - start, port, value);
    }

    Clock clock;
    Grant grant;
    Reader reader;
    Writer writer;
    Claims claims;
    Note note = nullptr;
    std::bitset<0x10000 / 8> opened;
    int64_t start; // clock reading when the run started
    IntervalTimer timer;
    int64_t timerSeen; // clock reading up to which the timer has counted
    bool wantsRealtime = false;
    bool realtime = false;
    std::unique_ptr<PortTrace> trace;
    bool traceOpen = false;
};

// The message for ports that could not be opened.
std::string PortPermissionMessage(uint16_t from, int error, bool root);
