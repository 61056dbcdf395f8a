#include "tests/chips/BusLines.h"
#include "tests/chips/Drivers.h"
#include "tests/chips/ScriptedChip.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Head(const std::vector<std::string>& lines, size_t count)
{
    return {lines.begin(), lines.begin() + static_cast<long>(std::min(count, lines.size()))};
}

class JedecFamily : public testing::Test {
protected:
    ScriptedChip chip;
    FlashModule& amd = *Driver("AMD");
    const FlashInfo& am29f010 = Chip("AMD", 0x2001);
    const char* error = "";
};

} // namespace

TEST_F(JedecFamily, ResetAndIdModeCommands)
{
    amd.Reset(chip.Board());
    amd.EnterIdMode(chip.Board());
    amd.LeaveIdMode(chip.Board());
    EXPECT_EQ(chip.Lines(), BusLines().Out(0, 0x00).Data(0xF0).Out(0, 0x04).Unlock(0x90).Out(0, 0x00).Data(0xF0).lines);
}

TEST_F(JedecFamily, EraseEndsWhenBit6StopsToggling)
{
    testing::internal::CaptureStdout();
    EXPECT_TRUE(amd.EraseChip(chip.Board(), am29f010, error));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Wartezeit typisch 8 Sekunden, maximal 64\n");
    EXPECT_EQ(chip.Lines(),
              BusLines().Out(0, 0x04).Unlock(0x80).Unlock(0x10).Sleep(200).In(4, 0xFF).In(4, 0xFF).lines);
}

TEST_F(JedecFamily, EraseStillTogglingWhenTheWatchRunsOutTimesOut)
{
    uint8_t toggle = 0;
    chip.data = [&](uint32_t) {
        ++chip.seconds;
        return toggle ^= 0x40;
    };
    testing::internal::CaptureStdout();
    EXPECT_FALSE(amd.EraseChip(chip.Board(), am29f010, error));
    testing::internal::GetCapturedStdout();
    EXPECT_STREQ(error, "Timeout");
}

TEST_F(JedecFamily, WriteBlockProgramsEveryByteWithUnlockAndDataPolling)
{
    std::vector<uint8_t> data(128);
    std::iota(data.begin(), data.end(), 0x80); // 0x80 .. 0xFF
    ASSERT_TRUE(amd.WriteBlock(chip.Board(), am29f010, data.data(), 0x10000, error));
    ASSERT_EQ(chip.programmed.size(), 128u);
    for (uint32_t i = 0; i < 128; ++i)
        EXPECT_EQ(chip.programmed[i], std::make_pair(0x10000 + i, data[i]));
    // Port A is set once; later unlocks run with A16-A19 of the previous byte.
    BusLines expected;
    expected.Out(0, 0x04).Cli().Unlock(0xA0).ChipWrite(0x10000, 0x80).Sti().In(4, 0x80);
    expected.Cli().Unlock(0xA0).ChipWrite(0x10001, 0x81).Sti().In(4, 0x81);
    EXPECT_EQ(Head(chip.Lines(), expected.lines.size()), expected.lines);
}

TEST_F(JedecFamily, ByteThatNeverReadsBackStopsThePageWithoutErrorText)
{
    chip.data = [&](uint32_t) {
        ++chip.seconds;
        return uint8_t{0x00};
    };
    std::vector<uint8_t> page(256, 0x5A);
    const char* before = error;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(amd.WritePage(chip.Board(), am29f010, page.data(), 0, error));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(error, before);
    EXPECT_EQ(chip.programmed.size(), 1u);
}
