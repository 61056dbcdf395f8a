#include "platform/BusLine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

struct LineCase {
    BusEvent event;
    uint64_t atNs;
    uint16_t port;
    unsigned value;
};

// The lines are those of printf with "%10.3f" for the time in microseconds.
std::string Printed(const LineCase& c)
{
    char text[96];
    double micros = static_cast<double>(c.atNs) / 1000.0;
    switch (c.event) {
    case BusEvent::Out:
        std::snprintf(text, sizeof text, "%10.3f out %03x %02x\n", micros, c.port, c.value);
        break;
    case BusEvent::In:
        std::snprintf(text, sizeof text, "%10.3f in  %03x %02x\n", micros, c.port, c.value);
        break;
    case BusEvent::InterruptsOff:
        std::snprintf(text, sizeof text, "%10.3f cli\n", micros);
        break;
    case BusEvent::InterruptsOn:
        std::snprintf(text, sizeof text, "%10.3f sti\n", micros);
        break;
    case BusEvent::Sleep:
        std::snprintf(text, sizeof text, "%10.3f sleep %u\n", micros, c.value);
        break;
    }
    return text;
}

class BusLineTest : public testing::TestWithParam<LineCase> {};

TEST_P(BusLineTest, MatchesThePrintfFormat)
{
    char line[kBusLineMax];
    size_t length = FormatBusLine(line, GetParam().event, GetParam().atNs, GetParam().port, GetParam().value);
    EXPECT_EQ(std::string(line, length), Printed(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, BusLineTest,
    testing::Values(LineCase{BusEvent::Out, 12000, 0x1F3, 0x80}, LineCase{BusEvent::In, 13000, 0x1F0, 0x4E},
                    LineCase{BusEvent::In, 0, 0x41, 0x00}, LineCase{BusEvent::Out, 7, 0xFFFF, 0x05},
                    LineCase{BusEvent::InterruptsOff, 140001, 0, 0}, LineCase{BusEvent::InterruptsOn, 999999999, 0, 0},
                    LineCase{BusEvent::Sleep, 160250, 0, 10}, LineCase{BusEvent::Sleep, 1, 0, 4294967295u},
                    LineCase{BusEvent::Out, 12345678901234, 0x370, 0xFF})); // wider than ten characters

} // namespace
