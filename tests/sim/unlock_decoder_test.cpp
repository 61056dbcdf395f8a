#include "sim/UnlockDecoder.h"

#include <gtest/gtest.h>

#include <vector>

namespace sim {
namespace {

using Cycle = UnlockDecoder::Cycle;

struct Write {
    uint32_t address;
    uint8_t value;
};

struct DecoderCase {
    const char* what;
    uint32_t lines;
    std::vector<Write> writes;
    std::vector<Cycle> expected;
};

class UnlockDecoderTest : public testing::TestWithParam<DecoderCase> {};

// After a command of 80 the model extends the sequence, as the chips do.
TEST_P(UnlockDecoderTest, ClassifiesEveryCycle)
{
    const DecoderCase& c = GetParam();
    UnlockDecoder decoder(c.lines);
    ASSERT_EQ(c.writes.size(), c.expected.size());
    for (size_t i = 0; i < c.writes.size(); ++i) {
        Cycle cycle = decoder.Feed(c.writes[i].address, c.writes[i].value);
        EXPECT_EQ(cycle, c.expected[i]) << c.what << ", cycle " << i;
        if (cycle == Cycle::Command && c.writes[i].value == 0x80) {
            decoder.Extend();
        }
    }
}

constexpr Cycle U = Cycle::Unlock;
constexpr Cycle C = Cycle::Command;
constexpr Cycle E = Cycle::ExtendedCommand;
constexpr Cycle S = Cycle::Stray;

INSTANTIATE_TEST_SUITE_P(
    Sequences, UnlockDecoderTest,
    testing::Values(
        DecoderCase{"A0-A14, 5555 style", 0x7FFF, {{0x45555, 0xAA}, {0x42AAA, 0x55}, {0x45555, 0x90}}, {U, U, C}},
        DecoderCase{"A0-A14, 555 style", 0x7FFF, {{0x555, 0xAA}, {0x2AA, 0x55}, {0x555, 0x90}}, {S, S, S}},
        DecoderCase{"A0-A10, both styles",
                    0x7FF,
                    {{0x5555, 0xAA}, {0x2AAA, 0x55}, {0x5555, 0xA0}, {0x555, 0xAA}, {0x2AA, 0x55}, {0x555, 0x90}},
                    {U, U, C, U, U, C}},
        DecoderCase{"A0-A11, 2AAA has A11 set", 0xFFF, {{0x5555, 0xAA}, {0x2AAA, 0x55}}, {U, S}},
        DecoderCase{"A0-A11, 555 style", 0xFFF, {{0x555, 0xAA}, {0x2AA, 0x55}, {0x555, 0x90}}, {U, U, C}},
        DecoderCase{"extended command at any address",
                    0x7FFF,
                    {{0x5555, 0xAA}, {0x2AAA, 0x55}, {0x5555, 0x80}, {0x5555, 0xAA}, {0x2AAA, 0x55}, {0x12345, 0x30}},
                    {U, U, C, U, U, E}},
        DecoderCase{"a repeated AA opens the sequence again",
                    0x7FFF,
                    {{0x5555, 0xAA}, {0x5555, 0xAA}, {0x2AAA, 0x55}, {0x5555, 0x90}},
                    {U, S, U, C}},
        DecoderCase{
            "a command away from 5555 is stray", 0x7FFF, {{0x5555, 0xAA}, {0x2AAA, 0x55}, {0x1234, 0x90}}, {U, U, S}}),
    [](const testing::TestParamInfo<DecoderCase>& info) { return std::to_string(info.index); });

} // namespace
} // namespace sim
