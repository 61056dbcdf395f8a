#include "platform/RealPorts.h"
#include "tests/sim/VcdReader.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <time.h>
#include <unistd.h>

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

int AllowGrant(uint16_t) { return 0; }

// A machine whose ports read back 0x4e and take every write, each access
// lasting a microsecond.
uint8_t FakeIn(uint16_t)
{
    fakeNow += 1000;
    return 0x4E;
}
void FakeOut(uint16_t, uint8_t) { fakeNow += 1000; }

std::string IdeDriverClaims() { return "0000-0cf7 : PCI Bus 0000:00\n  0170-0177 : ata_piix\n"; }

std::string TextOf(const std::string& path)
{
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class TracedPorts : public testing::Test {
protected:
    TracedPorts()
    {
        std::remove(path.c_str());
        ports.TraceTo(path);
    }
    ~TracedPorts() override { std::remove(path.c_str()); }

    // A probe-like run: a write, a read, the timer, a command sequence and a
    // sleep, starting 12 µs after the run.
    void Run()
    {
        fakeNow += 12000;
        ports.Out(0x173, 0x80);
        ports.In(0x170);
        ports.Out(0x41, 240);
        ports.In(0x41);
        fakeNow += 100000;
        ports.DisableInterrupts();
        ports.Out(0x172, 0x05);
        ports.EnableInterrupts();
        ports.SleepMs(1);
    }

    const std::string path = testing::TempDir() + "brenner-port-trace-" + std::to_string(getpid());
    RealPorts ports{FakeClock, AllowGrant, FakeIn, FakeOut};
};

const char kRunTrace[] = "    12.000 out 173 80\n"
                         "    13.000 in  170 4e\n"
                         "   114.000 cli\n"
                         "   114.000 out 172 05\n"
                         "   115.000 sti\n"
                         "   115.000 sleep 1\n";

TEST_F(TracedPorts, RecordsEveryPortAccessButTheTimerInRealMicroseconds)
{
    Run();
    EXPECT_TRUE(ports.Finish());
    EXPECT_EQ(TextOf(path), kRunTrace);
}

TEST_F(TracedPorts, CreatesTheFileAtTheFirstPortAccess)
{
    ports.Out(0x41, 240);
    EXPECT_NE(access(path.c_str(), F_OK), 0);
    ports.In(0x1F7);
    EXPECT_EQ(access(path.c_str(), F_OK), 0);
}

TEST_F(TracedPorts, IsWrittenWhenTheProgramEndsEarly)
{
    EXPECT_EXIT(
        {
            Run();
            std::exit(7);
        },
        testing::ExitedWithCode(7), "");
    EXPECT_EQ(TextOf(path), kRunTrace);
    std::remove(path.c_str());
    EXPECT_EXIT(
        {
            Run();
            std::raise(SIGTERM);
        },
        testing::KilledBySignal(SIGTERM), "");
    EXPECT_EQ(TextOf(path), kRunTrace);
}

// A byte written into the DIP socket and read back, traced into a .vcd file:
// the address on the 8255's ports, WE# low for one access with the byte on
// the data bus, then OE# with the byte read. Pins 1 and 30 and the rail are
// set by hand on a real board, so they stay unknown.
TEST(RealPorts, TracesAWaveformWhenTheFileNameEndsInVcd)
{
    const std::string path = testing::TempDir() + "brenner-port-trace-" + std::to_string(getpid()) + ".vcd";
    fakeNow = 0;
    {
        RealPorts ports(FakeClock, AllowGrant, FakeIn, FakeOut);
        ports.TraceTo(path);
        fakeNow += 12000;
        const uint8_t writes[][2] = {{3, 0x80}, {2, 0x55}, {1, 0x2A}, {0, 0x01}};
        for (const auto& write : writes)
            ports.Out(0x1F0 + write[0], write[1]); // 12 to 16 µs
        ports.DisableInterrupts();
        ports.Out(0x1F4, 0xA5); // 16 µs
        fakeNow += 5000;
        ports.EnableInterrupts(); // 22 µs
        ports.In(0x1F4);
        EXPECT_TRUE(ports.Finish());
    }
    VcdFile file;
    ASSERT_TRUE(file.Read(TextOf(path))) << file.problem;
    std::remove(path.c_str());
    EXPECT_EQ(file.timescale, "1 ns");
    using Changes = std::vector<std::pair<uint64_t, std::string>>;
    EXPECT_EQ(file.ChangesOf("DIP32_WE#"), (Changes{{0, "1"}, {16000, "0"}, {17000, "1"}}));
    EXPECT_EQ(file.ChangesOf("DIP32_OE#"), (Changes{{0, "1"}, {22000, "0"}, {23000, "1"}}));
    EXPECT_EQ(file.Bus("A", 20, 16000), 0x12A55);
    EXPECT_EQ(file.Bus("DIP32_D", 8, 16000), 0xA5);
    EXPECT_EQ(file.At("DIP32_D[0]", 17000), "z");
    EXPECT_EQ(file.Bus("DIP32_D", 8, 22000), 0x4E);
    EXPECT_EQ(file.ChangesOf("interrupts_off"), (Changes{{0, "0"}, {16000, "1"}, {22000, "0"}}));
    EXPECT_EQ(file.ChangesOf("pin1"), (Changes{{0, "x"}}));
    EXPECT_EQ(file.ChangesOf("pin30"), (Changes{{0, "x"}}));
    EXPECT_TRUE(file.ChangesOf("rail_V").empty());
}

TEST(RealPorts, WarnsBeforeTheFirstAccessWhenAKernelDriverOwnsThePorts)
{
    RealPorts ports(FakeClock, AllowGrant, FakeIn, FakeOut, IdeDriverClaims);
    testing::internal::CaptureStderr();
    ports.In(0x1F7);
    ports.In(0x177);
    ports.Out(0x170, 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Warnung: Der Kernel-Treiber ata_piix belegt Ports im Bereich 0x170-0x177 (/proc/ioports) und kann "
              "dazwischenfunken.\n"
              "Freigeben: modprobe -r ata_piix (als root), oder mit dem Kernel-Parameter "
              "modprobe.blacklist=ata_piix booten.\n");
}

TEST(RealPorts, HoldsNoRealtimePriorityWhenSchedulingIsLeftAlone)
{
    RealPorts ports(FakeClock, AllowGrant, FakeIn, FakeOut);
    ports.In(0x1F7);
    EXPECT_FALSE(ports.HoldsRealtime());
}

int64_t HostClock()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

struct CountCase {
    int64_t elapsedNs;
    uint8_t reload; // 0 loads 65536
    uint8_t count;
};

class TimerCountTest : public testing::TestWithParam<CountCase> {};

TEST_P(TimerCountTest, RunsDownFromTheReloadValueAt1193182Hz)
{
    IntervalTimer timer;
    timer.Load(GetParam().reload);
    timer.Advance(GetParam().elapsedNs);
    EXPECT_EQ(timer.Read(), GetParam().count);
}

INSTANTIATE_TEST_SUITE_P(Times, TimerCountTest,
                         testing::Values(CountCase{0, 240, 240}, CountCase{838, 240, 240}, // a tick is 838.1 ns
                                         CountCase{839, 240, 239}, CountCase{239 * 838096 / 1000 + 1, 240, 1},
                                         CountCase{240 * 838096 / 1000 + 1, 240, 240}, // reloaded
                                         CountCase{1000000000, 240, 98},               // 1193182 % 240 = 142
                                         CountCase{3 * 3600 * 1000000000LL, 240, 240 - 21600LL * 1193182 / 2 % 240},
                                         CountCase{839, 18, 17}, CountCase{839, 0, 255}));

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
