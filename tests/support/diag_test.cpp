#include "support/Diag.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class DiagTest : public ::testing::Test {
protected:
    ~DiagTest() override
    {
        debugLevel = 0;
        quietFlag = false;
    }

    // Everything the levelled operations write at the given level.
    static std::string LevelledOutput(int16_t level)
    {
        debugLevel = level;
        ::testing::internal::CaptureStderr();
        ErrorOut("0");
        TraceOut("1");
        WarnOut("2");
        TraceOut3("3");
        TraceOut4("4");
        TraceOut5("5");
        TraceOut6("6");
        return ::testing::internal::GetCapturedStderr();
    }
};

} // namespace

TEST_F(DiagTest, ThresholdsAndPrefixes)
{
    struct Case {
        int16_t level;
        const char* expected;
    };
    const Case cases[] = {
        {-1, ""}, {0, "e 0"}, {1, "e 0t 1"}, {2, "e 0t 1w 2"}, {5, "e 0t 1w 2t 3t 4t 5"}, {6, "e 0t 1w 2t 3t 4t 5t 6"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LevelledOutput(c.level), c.expected) << "level " << c.level;
}

TEST_F(DiagTest, ContinuationByteDropsPrefix)
{
    debugLevel = 1;
    ::testing::internal::CaptureStderr();
    TraceOut("dump:");
    TraceOut("\x01 %02x", 0xab);
    TraceOut("\x01");
    TraceOut("\x01\n");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "t dump: ab\n");
}

TEST_F(DiagTest, QuietSilencesInfoOnlyAndLevelDoesNotTouchIt)
{
    debugLevel = -1;
    ::testing::internal::CaptureStdout();
    InfoOut("%s", "sichtbar");
    quietFlag = true;
    InfoOut("%s", "still");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "sichtbar");

    debugLevel = 0;
    ::testing::internal::CaptureStderr();
    ErrorOut("x");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "e x");
}
