#include "hardware/Timing.h"

#include "tests/fakes/RecordingPlatform.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Timer channel 1 reading a given series of counts.
class ScriptedCounter : public RecordingPlatform {
public:
    explicit ScriptedCounter(std::vector<uint8_t> counts) : counts(std::move(counts)) {}

    uint8_t In(uint16_t port) override
    {
        if (port != 0x41)
            return RecordingPlatform::In(port);
        if (next == counts.size()) {
            ADD_FAILURE() << "counter read more often than scripted";
            return static_cast<uint8_t>(counts.back() - 1);
        }
        return counts[next++];
    }
    void Out(uint16_t port, uint8_t value) override
    {
        if (port == 0x41)
            loaded.push_back(value);
        RecordingPlatform::Out(port, value);
    }

    std::vector<uint8_t> counts;
    size_t next = 0;
    std::vector<uint8_t> loaded;
};

struct WaitCase {
    int16_t n;
    std::vector<uint8_t> counts; // all of them must be read, and no more
};

class WaitTicksTest : public testing::TestWithParam<WaitCase> {};

TEST_P(WaitTicksTest, ReadsTheCounterUntilEnoughTicksHavePassed)
{
    ScriptedCounter timer(GetParam().counts);
    WaitTicks(GetParam().n);
    EXPECT_EQ(timer.next, timer.counts.size());
}

INSTANTIATE_TEST_SUITE_P(Counts, WaitTicksTest,
                         testing::Values(WaitCase{1, {100, 100, 100, 99}}, // first change ends it
                                         WaitCase{0, {100, 100, 99}},      // still one change
                                         WaitCase{-7, {100, 99}},          // still one change
                                         WaitCase{5, {3, 238}},            // wrap: 240 + 3 - 238
                                         WaitCase{6, {3, 238, 238, 237}}, WaitCase{235, {238, 3}}, // 238 - 3
                                         WaitCase{236, {238, 3, 2}}, WaitCase{24, {240, 230, 220, 217, 216}},
                                         WaitCase{300, {10, 11, 9, 1, 200, 190}})); // 239+2+8+41+10

TEST(StartTickCounter, LoadsTheReloadValueAndReadsOnce)
{
    ScriptedCounter timer({17});
    StartTickCounter();
    EXPECT_EQ(timer.loaded, std::vector<uint8_t>{240});
    EXPECT_EQ(timer.next, 1u);
}

// The watch against a clock the test sets.
class TimeoutWatchTest : public testing::Test {
protected:
    // Number of checks up to and including the first that reports expiry;
    // 0 when none of `limit` checks does.
    int ChecksUntilExpired(int limit)
    {
        for (int i = 1; i <= limit; ++i)
            if (watch.Expired())
                return i;
        return 0;
    }
    std::string DotsOfChecks(int checks)
    {
        testing::internal::CaptureStdout();
        ChecksUntilExpired(checks);
        return testing::internal::GetCapturedStdout();
    }

    RecordingPlatform board;
    TimeoutWatch watch;
};

TEST_F(TimeoutWatchTest, ReadsTheClockOnlyOnEvery101stCheck)
{
    board.seconds = 1000;
    watch.Start(5);
    board.seconds = 5000;
    EXPECT_EQ(ChecksUntilExpired(500), 101);
}

// Unstarted or stopped, the watch cannot make a caller that never started it
// report a time-out.
TEST_F(TimeoutWatchTest, NeverExpiresWhileNotRunning)
{
    board.seconds = 5000;
    testing::internal::CaptureStdout();
    EXPECT_EQ(ChecksUntilExpired(500), 0);
    watch.Start(0);
    board.seconds = 5001;
    EXPECT_EQ(ChecksUntilExpired(500), 101);
    watch.Stop();
    EXPECT_EQ(ChecksUntilExpired(500), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(TimeoutWatchTest, RunsOutOnlyWhenStrictlyMoreThanTheLimitHasPassed)
{
    board.seconds = 1000;
    watch.Start(3);
    board.seconds = 1003;
    EXPECT_EQ(ChecksUntilExpired(101), 0);
    board.seconds = 1004;
    EXPECT_EQ(ChecksUntilExpired(500), 101); // the reading reloaded the countdown
}

TEST_F(TimeoutWatchTest, LimitZeroRunsOutOneSecondAfterStart)
{
    board.seconds = 1000;
    watch.Start(0);
    EXPECT_EQ(ChecksUntilExpired(101), 0);
    board.seconds = 1001;
    EXPECT_EQ(ChecksUntilExpired(500), 101);
}

TEST_F(TimeoutWatchTest, ExpiryStaysUntilTheNextStart)
{
    board.seconds = 1000;
    watch.Start(0);
    board.seconds = 1001;
    ChecksUntilExpired(101);
    board.seconds = 1000;
    EXPECT_EQ(ChecksUntilExpired(1), 1);
    EXPECT_EQ(ChecksUntilExpired(1), 1);
    watch.Start(0);
    EXPECT_EQ(ChecksUntilExpired(101), 0);
}

TEST_F(TimeoutWatchTest, PrintsOneDotPerNewSecondFromTheSecondSecondOn)
{
    board.seconds = 1000;
    watch.Start(10);
    board.seconds = 1001;
    EXPECT_EQ(DotsOfChecks(101), "");
    board.seconds = 1002;
    EXPECT_EQ(DotsOfChecks(101), ".");
    EXPECT_EQ(DotsOfChecks(101), ""); // same second
    board.seconds = 1003;
    EXPECT_EQ(DotsOfChecks(101), ".");
}

TEST_F(TimeoutWatchTest, PrintsNoDotWithALimitOfOneSecond)
{
    board.seconds = 1000;
    watch.Start(1);
    board.seconds = 1005;
    EXPECT_EQ(DotsOfChecks(101), "");
}

} // namespace
