#pragma once

#include "platform/Platform.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// A platform for tests: records every port access except the timer, answers
// reads through a callback, and serves timer channel 1 as a counter that drops
// by one on every read (so WaitTicks(1) costs two timer reads).
class RecordingPlatform : public Platform {
public:
    struct Event {
        char kind; // 'o' out, 'i' in, 'c' interrupts off, 's' interrupts on, 'z' sleep
        uint16_t port;
        uint32_t value;
    };

    std::vector<Event> events;
    std::function<uint8_t(uint16_t port)> reader = [](uint16_t) -> uint8_t { return 0xFF; };
    long seconds = 36000;
    uint8_t counter = 240;
    unsigned timerReads = 0;
    bool realtime = true;

    RecordingPlatform() : previous(platform_detail::current) { UsePlatform(this); }
    ~RecordingPlatform() override { UsePlatform(previous); }

    uint8_t In(uint16_t port) override
    {
        if (port == kTimerPort) {
            ++timerReads;
            counter = counter == 1 ? 240 : counter - 1;
            return counter;
        }
        uint8_t value = reader(port);
        events.push_back({'i', port, value});
        return value;
    }
    void Out(uint16_t port, uint8_t value) override
    {
        if (port != kTimerPort)
            events.push_back({'o', port, value});
    }
    void DisableInterrupts() override { events.push_back({'c', 0, 0}); }
    void EnableInterrupts() override { events.push_back({'s', 0, 0}); }
    void SleepMs(unsigned ms) override { events.push_back({'z', 0, ms}); }
    long Seconds() override { return seconds; }
    bool HoldsRealtime() const override { return realtime; }

    // The events as text lines: "out 1f2 45", "in  1f4 ff", "cli", "sti", "sleep 10".
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        char text[32];
        for (const Event& e : events) {
            switch (e.kind) {
            case 'o':
                std::snprintf(text, sizeof text, "out %03x %02x", e.port, e.value);
                break;
            case 'i':
                std::snprintf(text, sizeof text, "in  %03x %02x", e.port, e.value);
                break;
            case 'c':
                std::snprintf(text, sizeof text, "cli");
                break;
            case 's':
                std::snprintf(text, sizeof text, "sti");
                break;
            default:
                std::snprintf(text, sizeof text, "sleep %u", e.value);
                break;
            }
            lines.push_back(text);
        }
        return lines;
    }

private:
    Platform* previous;
};
