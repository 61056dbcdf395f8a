#include "BoardFixture.h"

#include "hardware/Pio.h"
#include "hardware/Timing.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using BoardPorts = BoardFixture;

TEST_F(BoardPorts, ProbeFindsTheBoardOnlyWhereItIs)
{
    Use("port = 2\ndrives = 0\n");
    EXPECT_TRUE(ProbeBoard(0x3F0));
    EXPECT_FALSE(ProbeBoard(0x1F0)) << "a drive answers there";
    EXPECT_FALSE(ProbeBoard(0x170)) << "nothing there";
}

TEST_F(BoardPorts, StuckPortABitsShowOnlyInReadBack)
{
    sim::VirtualBoard& b = Use("porta_stuck = 0x81\ndip32 = M27C801\n");
    b.Memory(0).bytes[0x10000 + 0x12] = 0x5A;
    b.Memory(0).bytes[0x12] = 0x11;
    EXPECT_FALSE(ProbeBoard(0x1F0));
    InitPio(0x1F0);
    EXPECT_EQ(b.In(0x1F0), 0x81);
    b.Out(0x1F0, 0x01);
    b.Out(0x1F2, 0x12);
    EXPECT_EQ(b.In(0x1F4), 0x5A) << "the chip sees the address written";
}

TEST_F(BoardPorts, TimerCountsDownInVirtualTime)
{
    sim::VirtualBoard& b = Use("io_ns = 1000\n");
    // Before loading: reload 18.
    std::vector<uint8_t> seen;
    for (int i = 0; i < 40; ++i)
        seen.push_back(b.In(0x41));
    for (uint8_t v : seen)
        EXPECT_TRUE(v >= 1 && v <= 18) << int(v);
    EXPECT_EQ(seen.front(), 17) << "1.19 ticks after start";

    b.Out(0x41, 240);
    const uint64_t hz = 1193182;
    uint64_t ticksAtLoad = b.Now() * hz / 1000000000;
    auto expected = [&]() {
        uint64_t ticks = b.Now() * hz / 1000000000 - ticksAtLoad;
        return static_cast<int>(240 - ticks % 240);
    };
    for (int i = 0; i < 2000; ++i) {
        if (i % 500 == 499)
            b.SleepMs(static_cast<unsigned>(i));
        uint8_t value = b.In(0x41);
        ASSERT_EQ(value, expected()) << "read " << i << " at " << b.Now() << " ns";
    }
}

// Each wait ends at the first port access whose time lies at or past the tick
// it waits for, whether the board skips the reads between or not.
TEST_F(BoardPorts, WaitTicksEndsAtTheFirstAccessAfterItsTicksWhateverTheAccessTime)
{
    const uint64_t hz = 1193182;
    for (sim::Nanos ioNs : {1, 3, 100, 838, 839, 1000}) {
        sim::VirtualBoard& b = Use("io_ns = " + std::to_string(ioNs) + "\n");
        StartTickCounter();
        for (int16_t ticks : {1, 1, 2, 5, 24, 240, 241, 1000}) {
            sim::Nanos start = b.Now();
            uint64_t target = (start + ioNs) * hz / 1000000000 + static_cast<uint64_t>(ticks);
            sim::Nanos first = (target * 1000000000 + hz - 1) / hz;
            WaitTicks(ticks);
            EXPECT_EQ(b.Now(), (first + ioNs - 1) / ioNs * ioNs) << "io_ns " << ioNs << ", " << ticks << " ticks";
        }
    }
}

// Passes every access on to a board but has no shortcut for tick waits, so
// that WaitTicks reads the timer port through it.
class PolledTimer : public Platform {
public:
    explicit PolledTimer(sim::VirtualBoard& board) : board(board) {}
    uint8_t In(uint16_t port) override { return board.In(port); }
    void Out(uint16_t port, uint8_t value) override { board.Out(port, value); }
    void DisableInterrupts() override { board.DisableInterrupts(); }
    void EnableInterrupts() override { board.EnableInterrupts(); }
    void SleepMs(unsigned ms) override { board.SleepMs(ms); }
    long Seconds() override { return board.Seconds(); }

private:
    sim::VirtualBoard& board;
};

// The board's one-step tick wait leaves time and timer as the reads of the
// wait would, whatever came before it, so that traces stay the same.
TEST_F(BoardPorts, TickWaitInOneStepLeavesTheBoardAsItsReadsWould)
{
    for (const char* ioNs : {"1", "3", "100", "500", "838", "839", "1000", "5000", "199000", "250000"}) {
        SCOPED_TRACE(ioNs);
        auto run = [](sim::VirtualBoard& board, Platform& platform) {
            UsePlatform(&platform);
            std::vector<std::pair<sim::Nanos, uint8_t>> seen;
            WaitTicks(3); // before the counter is loaded: reload 18
            StartTickCounter();
            for (int16_t ticks : {1, 1, 0, 23, -3, 5, 240, 359, 2, 1000}) {
                WaitTicks(ticks);
                seen.emplace_back(board.Now(), board.In(kTimerPort));
                WaitTicks(ticks);
                board.In(0x1F0);
                WaitTicks(1);
                board.DisableInterrupts();
                seen.emplace_back(board.Now(), board.In(kTimerPort));
            }
            return seen;
        };
        std::string text = std::string("io_ns = ") + ioNs + "\n";
        std::string error;
        std::unique_ptr<sim::VirtualBoard> polled = Make(text, error);
        ASSERT_TRUE(polled) << error;
        PolledTimer polledPlatform(*polled);
        sim::VirtualBoard& fast = Use(text);
        EXPECT_EQ(run(fast, fast), run(*polled, polledPlatform));
    }
}

// Host time: a poll sees every tick within three reads, however short an access is.
TEST_F(BoardPorts, PollingTheTimerTakesAFewReadsPerTickWhateverTheAccessTime)
{
    for (const char* ioNs : {"1", "100"}) {
        sim::VirtualBoard& b = Use(std::string("io_ns = ") + ioNs + "\n");
        b.Out(0x41, 240);
        uint8_t last = b.In(0x41);
        int reads = 0;
        for (int changes = 0; changes < 240; ++reads) {
            uint8_t value = b.In(0x41);
            if (value != last) {
                ++changes;
                last = value;
            }
        }
        EXPECT_LE(reads, 3 * 240) << "io_ns " << ioNs;
    }
}

TEST_F(BoardPorts, SecondsStartAtTenOClockAndFollowVirtualTime)
{
    sim::VirtualBoard& b = Use("");
    EXPECT_EQ(b.Seconds(), 36000);
    b.SleepMs(999);
    EXPECT_EQ(b.Seconds(), 36000);
    b.SleepMs(1);
    EXPECT_EQ(b.Seconds(), 36001);
    b.SleepMs(4000000000u);
    EXPECT_EQ(b.Seconds(), 36001 + 4000000);
    EXPECT_GE(b.In(0x41), 1) << "a long sleep keeps the counter in range";
}

TEST_F(BoardPorts, TraceLinesAndNotes)
{
    sim::VirtualBoard& b = Use("trace = bus.trace\njumpers = 33313\ndip32 = AM29F040\nplcc32 = M27C801\n");
    b.Out(0x1F3, 0x80);
    b.Out(0x41, 240);
    b.In(0x1F0);
    b.DisableInterrupts();
    b.SleepMs(10);
    b.EnableInterrupts();
    b.In(0x41);
    b.Out(0x1F4, 0xF0);
    board.reset();
    EXPECT_EQ(ReadFile("bus.trace"), "# DIP32: 12 V an Pin 1 und Pin 30 des 5-V-Bausteins AM29F040\n"
                                     "     0.000 out 1f3 80\n"
                                     "     2.000 in  1f0 00\n"
                                     "     3.000 cli\n"
                                     "     3.000 sleep 10\n"
                                     " 10003.000 sti\n"
                                     " 10004.000 out 1f4 f0\n");
}

TEST_F(BoardPorts, TwelveVoltNoteOnlyForTheRailPins)
{
    struct Case {
        const char* jumpers;
        const char* trace;
    } cases[] = {
        {"13313", "# DIP32: 12 V an Pin 1 des 5-V-Bausteins AM29F040\n"}, {"33113", ""}, // rail at 5 V
    };
    for (const Case& c : cases) {
        Use(std::string("trace = bus.trace\njumpers = ") + c.jumpers + "\ndip32 = AM29F040\n");
        board.reset();
        EXPECT_EQ(ReadFile("bus.trace"), c.trace) << c.jumpers;
    }
}

// The EPROM read's address set-up: A18 on port A bit 3, A19 on bit 2.
uint8_t ReadEprom(uint16_t base, int socket, uint32_t address)
{
    OutTick(base + kPortC, static_cast<uint8_t>(address));
    OutTick(base + kPortB, static_cast<uint8_t>(address >> 8));
    uint8_t portA =
        static_cast<uint8_t>(((address >> 16) & 3) | ((address >> 19) & 1) << 2 | ((address >> 18) & 1) << 3);
    OutTick(base + kPortA, portA);
    WaitTicks(1);
    return PortIn(static_cast<uint16_t>(base + 4 + socket));
}

uint8_t Pattern(uint32_t address) { return static_cast<uint8_t>(address * 7 + (address >> 8) * 13 + (address >> 16)); }

TEST_F(BoardPorts, EpromsReadTheirImageWithTheEpromAddressSetUp)
{
    sim::VirtualBoard& b = Use("dip32 = M27C801\nplcc32 = AT27C010\n");
    for (int socket = 0; socket < 2; ++socket)
        for (size_t a = 0; a < b.Memory(socket).bytes.size(); ++a)
            b.Memory(socket).bytes[a] = Pattern(static_cast<uint32_t>(a));
    InitPio(0x1F0);
    for (uint32_t address : {0x00000u, 0x0FFFFu, 0x12345u, 0x40000u, 0x80000u, 0xC1234u, 0xFFFFFu})
        EXPECT_EQ(ReadEprom(0x1F0, 0, address), Pattern(address)) << std::hex << address;
    for (uint32_t address : {0x00000u, 0x1ABCDu})
        EXPECT_EQ(ReadEprom(0x1F0, 1, address), Pattern(address)) << std::hex << address;
}

TEST_F(BoardPorts, SmallEpromsIgnoreTheLinesTheyLack)
{
    sim::VirtualBoard& b = Use("dip32 = AMD 27C128\n");
    b.Memory(0).bytes[0x0123] = 0x42;
    InitPio(0x1F0);
    // 16 KB: port B bit 6 forced, port A bit 7 set by the EPROM read.
    b.Out(0x1F2, 0x23);
    b.Out(0x1F1, 0x41);
    b.Out(0x1F0, 0x80);
    EXPECT_EQ(b.In(0x1F4), 0x42);
    b.Out(0x1F4, 0x00);
    EXPECT_EQ(b.In(0x1F4), 0x42) << "read only";
}

TEST_F(BoardPorts, SignatureSetUpAnswersMakerAndDeviceForEveryPart)
{
    struct Case {
        const char* part;
        uint8_t maker;
        uint8_t device;
    } cases[] = {
        {"AM29F040", 0x01, 0xA4},
        {"28F001BX-T", 0x89, 0x94},
        {"TMS 27C256", 0x97, 0x04},
        {"M27C801", 0x20, 0x42},
    };
    for (const Case& c : cases) {
        sim::VirtualBoard& b = Use(std::string("jumpers = 12131\nplcc32 = ") + c.part);
        InitPio(0x1F0);
        BoardAccess plcc{0x1F0, kRevF, kSocketPlcc32};
        EXPECT_EQ(ReadChipByte(plcc, 0xC000), c.maker) << c.part;
        EXPECT_EQ(ReadChipByte(plcc, 0xC001), c.device) << c.part;
        EXPECT_EQ(ReadChipByte(plcc, 0x4000), b.Memory(1).bytes[0x4000]) << c.part;
        EXPECT_EQ(ReadChipByte(BoardAccess{0x1F0, kRevF, kSocketDip32}, 0xC000), 0xFF) << "empty socket";
    }
    Use("jumpers = 12111\nplcc32 = M27C801");
    InitPio(0x1F0);
    board->Memory(1).bytes[0xC000] = 0x3C;
    EXPECT_EQ(ReadChipByte(BoardAccess{0x1F0, kRevF, kSocketPlcc32}, 0xC000), 0x3C) << "JP4 at 1-2 reads the array";
}

TEST_F(BoardPorts, FlashProgramsThroughTheBoard)
{
    sim::VirtualBoard& b = Use("dip32 = AM29F040\n");
    InitPio(0x1F0);
    BoardAccess dip{0x1F0, kRevF, kSocketDip32};
    WriteCommandCycle(dip, 0x5555, 0xAA);
    WriteCommandCycle(dip, 0x2AAA, 0x55);
    WriteCommandCycle(dip, 0x5555, 0xA0);
    WriteChipByte(dip, 0x7ABCD, 0x3C);
    b.SleepMs(1);
    EXPECT_EQ(ReadChipByte(dip, 0x7ABCD), 0x3C);
    EXPECT_EQ(b.Memory(0).bytes[0x7ABCD], 0x3C);
    EXPECT_TRUE(b.Memory(0).changed);
}

} // namespace
