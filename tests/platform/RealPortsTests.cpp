#include "platform/RealPorts.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <time.h>

namespace {

int64_t fakeNow = 0;
int64_t FakeClock() { return fakeNow; }

int grantCalls = 0;
int grantError = EACCES;
int RefuseGrant(uint16_t)
{
    ++grantCalls;
    return grantError;
}

int64_t HostClock()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

struct CountCase {
    int64_t elapsedNs;
    unsigned reload;
    uint8_t count;
};

class TimerCountTest : public testing::TestWithParam<CountCase> {};

TEST_P(TimerCountTest, RunsDownFromTheReloadValueAt1193182Hz)
{
    EXPECT_EQ(TimerCountAt(GetParam().elapsedNs, GetParam().reload), GetParam().count);
}

INSTANTIATE_TEST_SUITE_P(
    Times, TimerCountTest,
    testing::Values(CountCase{0, 240, 240}, CountCase{838, 240, 240},     // a tick is 838.1 ns
                    CountCase{839, 240, 239}, CountCase{239 * 838096 / 1000 + 1, 240, 1},
                    CountCase{240 * 838096 / 1000 + 1, 240, 240},         // reloaded
                    CountCase{1000000000, 240, 98},                       // 1193182 % 240 = 142
                    CountCase{3 * 3600 * 1000000000LL, 240, 240 - 21600LL * 1193182 / 2 % 240},
                    CountCase{839, 18, 17}, CountCase{839, 256, 255}));

TEST(RealPorts, ServesTheTimerFromTheClockSinceItWasLoaded)
{
    fakeNow = 5000000000;
    RealPorts ports(FakeClock, RefuseGrant);
    fakeNow += 839;
    EXPECT_EQ(ports.In(0x41), 17); // reload 18 until loaded
    ports.Out(0x41, 240);
    EXPECT_EQ(ports.In(0x41), 240);
    fakeNow += 10 * 839;
    EXPECT_EQ(ports.In(0x41), 230);
    EXPECT_EQ(grantCalls, 0);
}

TEST(RealPorts, ClockGivesWholeSeconds)
{
    fakeNow = 5999999999;
    RealPorts ports(FakeClock, RefuseGrant);
    EXPECT_EQ(ports.Seconds(), 5);
}

TEST(RealPorts, SleepsTheMilliseconds)
{
    RealPorts ports(HostClock, RefuseGrant);
    auto start = std::chrono::steady_clock::now();
    ports.SleepMs(20);
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took.count(), 0.020);
}

TEST(RealPorts, EndsTheProgramWhenTheBoardPortsCannotBeOpened)
{
    RealPorts ports(FakeClock, RefuseGrant);
    grantError = EACCES;
    EXPECT_EXIT(ports.In(0x1F7), testing::ExitedWithCode(8),
                "^Kein Zugriff auf die Ports 0x1f0-0x1f7: Permission denied\\.\n"
                "Der Portzugriff braucht root-Rechte oder die Fähigkeit CAP_SYS_RAWIO\\.\n$");
    EXPECT_EXIT(ports.Out(0x372, 0), testing::ExitedWithCode(8), "Ports 0x370-0x377");
}

TEST(PortPermissionMessage, MentionsKernelLockdownOnlyWhenRootIsRefused)
{
    const char lockdown[] = "Kernel-Lockdown";
    EXPECT_NE(PortPermissionMessage(0x170, EPERM, true).find(lockdown), std::string::npos);
    EXPECT_EQ(PortPermissionMessage(0x170, EPERM, false).find(lockdown), std::string::npos);
    EXPECT_EQ(PortPermissionMessage(0x170, EACCES, true).find(lockdown), std::string::npos);
    EXPECT_NE(PortPermissionMessage(0x170, EPERM, false).find("0x170-0x177: Operation not permitted"),
              std::string::npos);
}

TEST(PortPermissionMessage, SaysWhenTheMachineHasNoPortInstructions)
{
    EXPECT_EQ(PortPermissionMessage(0x1F0, ENOSYS, true),
              "Kein Zugriff auf die Ports 0x1f0-0x1f7: direkter Portzugriff ist auf diesem "
              "System nicht möglich (kein ioperm).\n");
}

} // namespace
