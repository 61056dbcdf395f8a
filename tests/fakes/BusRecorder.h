#pragma once

#include "tests/fakes/RecordingPlatform.h"

#include <cstdio>
#include <string>
#include <vector>

// A recording platform whose trace also shows the timer reads between two
// board accesses ("timer 2" for WaitTicks(1) on the dropping counter), and
// whose board ports read back what was last written to them.
class BusRecorder : public RecordingPlatform {
public:
    BusRecorder()
    {
        reader = [this](uint16_t port) { return latched[port]; };
    }

    uint8_t In(uint16_t port) override
    {
        if (port == kTimerPort) {
            ++timerRun;
            return RecordingPlatform::In(port);
        }
        uint8_t value = RecordingPlatform::In(port);
        Add("in  %03x %02x", port, value);
        return value;
    }
    void Out(uint16_t port, uint8_t value) override
    {
        RecordingPlatform::Out(port, value);
        if (port == kTimerPort)
            return;
        latched[port] = value;
        Add("out %03x %02x", port, value);
    }

    std::vector<std::string> Trace()
    {
        EndTimerRun();
        return trace;
    }

    uint8_t latched[0x400] = {};

private:
    void EndTimerRun()
    {
        if (timerRun == 0)
            return;
        trace.push_back("timer " + std::to_string(timerRun));
        timerRun = 0;
    }
    void Add(const char* format, uint16_t port, uint8_t value)
    {
        EndTimerRun();
        char line[32];
        std::snprintf(line, sizeof line, format, port, value);
        trace.push_back(line);
    }

    std::vector<std::string> trace;
    unsigned timerRun = 0;
};
