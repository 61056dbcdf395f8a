#include "sim/FlashOperation.h"
#include "sim/FlashPartTable.h"
#include "tests/sim/FlashTestBus.h"

#include <gtest/gtest.h>

namespace sim {
namespace {

constexpr uint8_t kDQ7 = 0x80;
constexpr uint8_t kDQ6 = 0x40;
constexpr uint8_t kDQ5 = 0x20;
constexpr uint8_t kDQ3 = 0x08;
constexpr uint8_t kDQ2 = 0x04;
constexpr uint8_t kAmdBits = kDQ5 | kDQ3 | kDQ2;

void Fill(FlashTestBus& bus)
{
    for (size_t i = 0; i < bus.memory.bytes.size(); ++i) {
        bus.memory.bytes[i] = static_cast<uint8_t>(i * 7 + 3);
    }
}

void Program(FlashTestBus& bus, uint32_t address, uint8_t value)
{
    bus.Unlock(0xA0);
    bus.Write(address, value);
}

void EraseChip(FlashTestBus& bus)
{
    bus.Unlock(0x80);
    bus.Unlock(0x10);
}

void SectorErase(FlashTestBus& bus, uint32_t address)
{
    bus.Unlock(0x80);
    bus.Write(0x5555, 0xAA);
    bus.Write(0x2AAA, 0x55);
    bus.Write(address, 0x30);
}

// Which unlock addresses a part decodes, from the address lines its datasheet
// compares in command cycles.
struct IdCase {
    const char* part;
    bool longUnlockWorks;  // 5555/2AAA
    bool shortUnlockWorks; // 555/2AA
    uint32_t codes;        // where the maker and device codes are
    uint8_t maker;
    uint8_t device;
    uint8_t atOne = 0x7F; // what address 1 answers where the codes are at 100 and 101
};

class JedecIdTest : public testing::TestWithParam<IdCase> {};

TEST_P(JedecIdTest, AnswersItsIdModeOnTheAddressesItDecodes)
{
    const IdCase& c = GetParam();
    FlashTestBus bus(c.part);
    Fill(bus);
    auto inIdMode = [&] { return bus.Read(c.codes) == c.maker && bus.Read(c.codes + 1) == c.device; };

    bus.Unlock(0x90, 0x45555, 0x42AAA);
    EXPECT_EQ(inIdMode(), c.longUnlockWorks);
    if (c.longUnlockWorks) {
        EXPECT_EQ(bus.Read(0x40000 + c.codes), c.maker) << "only the low address bits select an ID byte";
        if (c.codes != 0) {
            EXPECT_EQ(bus.Read(0), 0x7F);
            EXPECT_EQ(bus.Read(1), c.atOne);
        }
    }
    bus.Write(0x12345, 0xF0);
    EXPECT_EQ(bus.Read(c.codes), bus.memory.bytes[c.codes]) << "F0 at any address returns to the array";

    bus.Unlock(0x90, 0x555, 0x2AA);
    EXPECT_EQ(inIdMode(), c.shortUnlockWorks);
}

INSTANTIATE_TEST_SUITE_P(DecodeWidths, JedecIdTest,
                         testing::Values(IdCase{"AM29F040", true, false, 0, 0x01, 0xA4},    // A0-A14
                                         IdCase{"AM29F010", true, false, 0, 0x01, 0x20},    // A0-A14
                                         IdCase{"AM29F040B", true, true, 0, 0x01, 0xA4},    // A0-A10
                                         IdCase{"AM29F010B", true, true, 0, 0x01, 0x20},    // A0-A10
                                         IdCase{"MX29F001(N)T", true, true, 0, 0xC2, 0x18}, // A0-A10
                                         IdCase{"A29002(1)T", false, true, 0, 0x37, 0x8C},  // A0-A11
                                         IdCase{"SST39SF040A", true, false, 0, 0xBF, 0xB7}, // A0-A14
                                         IdCase{"W49F002U", true, false, 0, 0xDA, 0x0B},    // A0-A14
                                         IdCase{"EN29F002(N)T", true, true, 0x100, 0x1C, 0x92},
                                         IdCase{"EN29F512", true, true, 0x100, 0x1C, 0x21},
                                         IdCase{"EN29F010", true, true, 0x100, 0x1C, 0x20, 0x20}));

// Typical and maximum times and the status bits from the datasheets.
struct TimingCase {
    const char* part;
    Nanos program;     // typical byte program
    Nanos programMax;  // DQ5 after this, or the program ends
    Nanos chipErase;   // typical
    Nanos sectorErase; // typical
    uint8_t status;    // of DQ5, DQ3 and DQ2 the bits the part has
};

class JedecTimingTest : public testing::TestWithParam<TimingCase> {};

TEST_P(JedecTimingTest, ByteProgramTakesTheTypicalTimeWhileDataPollingShowsBusy)
{
    const TimingCase& c = GetParam();
    FlashTestBus bus(c.part);
    Program(bus, 0x1FF00, 0x3C);
    Nanos start = bus.now;

    uint8_t first = bus.Read(0x1FF00);
    uint8_t second = bus.Read(0x1FF00);
    EXPECT_EQ(first & kDQ7, kDQ7) << "complement of bit 7 of 0x3C";
    EXPECT_NE(first & kDQ6, second & kDQ6);
    EXPECT_EQ(first & (kDQ5 | kDQ3 | kDQ2), 0);
    bus.Wait(start + c.program - 2 * FlashTestBus::kCycle - bus.now);
    EXPECT_NE(bus.Read(0x1FF00), 0x3C) << "still busy just before the typical time";
    EXPECT_EQ(bus.Read(0x1FF00), 0x3C);
    EXPECT_TRUE(bus.memory.changed);
}

// With DQ5 the part halts until a reset; without it the program ends at the
// maximum time, having cleared the bits it could (0x0F and 0x1E leave 0x0E).
TEST_P(JedecTimingTest, ByteThatNeedsABitRaisedStallsWithDQ5OrEndsAtTheMaximumTime)
{
    const TimingCase& c = GetParam();
    const bool dq5 = (c.status & kDQ5) != 0;
    FlashTestBus bus(c.part);
    bus.memory.bytes[0x100] = 0x0F;
    Program(bus, 0x100, 0x1E);
    Nanos start = bus.now;

    bus.Wait(start + c.programMax - 3 * FlashTestBus::kCycle - bus.now);
    EXPECT_EQ(bus.Read(0x100) & kDQ5, 0) << "within the maximum time";
    bus.Write(0, 0xF0);
    EXPECT_NE(bus.Read(0x100), 0x0F) << "F0 is ignored while the chip is still busy";
    bus.Wait(kMillisecond);
    uint8_t first = bus.Read(0x100);
    uint8_t second = bus.Read(0x100);
    if (dq5) {
        EXPECT_NE(first & kDQ6, second & kDQ6) << "DQ6 still toggles";
        EXPECT_EQ(first & kDQ5, kDQ5) << "time limit exceeded";
        bus.Write(0, 0xF0);
        EXPECT_EQ(bus.Read(0x100), 0x0F) << "reset after the time limit returns to the array";
    } else {
        EXPECT_EQ(first, 0x0E) << "done, with the bits that could be cleared";
        EXPECT_EQ(second, 0x0E);
    }
}

TEST_P(JedecTimingTest, ChipEraseTakesTheTypicalTimeWithThePartsStatusBitsAndThenReadsFF)
{
    const TimingCase& c = GetParam();
    FlashTestBus bus(c.part);
    Fill(bus);
    EraseChip(bus);

    uint8_t first = bus.Read(0);
    uint8_t second = bus.Read(0);
    EXPECT_EQ(first & kDQ7, 0);
    EXPECT_EQ((first ^ second) & (kDQ6 | kDQ2), kDQ6 | (c.status & kDQ2)) << "DQ2 toggles only where the part has it";
    EXPECT_EQ(first & kDQ3, c.status & kDQ3) << "the erase has begun";
    EXPECT_EQ(second & kDQ3, c.status & kDQ3);

    Nanos start = bus.now;
    ASSERT_TRUE(bus.PollStable(0, 2 * c.chipErase, 10 * kMicrosecond));
    EXPECT_NEAR(double(bus.now - start), double(c.chipErase), double(20 * kMicrosecond));
    for (uint32_t address = 0; address < bus.info.bytes; address += 0x7FFF) {
        EXPECT_EQ(bus.Read(address), 0xFF);
    }
}

TEST_P(JedecTimingTest, SectorEraseTakesTheSectorEraseTime)
{
    const TimingCase& c = GetParam();
    FlashTestBus bus(c.part);
    SectorErase(bus, 0);
    EXPECT_EQ(bus.Read(0) & kDQ3, 0) << "DQ3 reads 0 in the time-out, and not at all without the timer";
    Nanos start = bus.now;
    Nanos timeOut = (c.status & kDQ3) != 0 ? kSectorEraseWindow : 0;
    ASSERT_TRUE(bus.PollStable(0, 2 * c.sectorErase, 10 * kMicrosecond));
    EXPECT_NEAR(double(bus.now - start), double(timeOut + c.sectorErase), double(20 * kMicrosecond));
}

INSTANTIATE_TEST_SUITE_P(
    Datasheets, JedecTimingTest,
    testing::Values(
        TimingCase{"AM29F040", 7 * kMicrosecond, 300 * kMicrosecond, 8 * kSecond, kSecond, kAmdBits},
        TimingCase{"AM29F002(N)T", 7 * kMicrosecond, 300 * kMicrosecond, 7 * kSecond, kSecond, kAmdBits},
        TimingCase{"SST39SF040A", 14 * kMicrosecond, 20 * kMicrosecond, 70 * kMillisecond, 18 * kMillisecond, 0},
        TimingCase{"SST39SF010A", 14 * kMicrosecond, 20 * kMicrosecond, 70 * kMillisecond, 18 * kMillisecond, 0},
        TimingCase{"W49F002U", 35 * kMicrosecond, 50 * kMicrosecond, 100 * kMillisecond, 100 * kMillisecond, 0},
        TimingCase{"AT49F002(N)", 50 * kMicrosecond, 100 * kMicrosecond, 10 * kSecond, 10 * kSecond, 0},
        TimingCase{"V29C51002T", 10 * kMicrosecond, 20 * kMicrosecond, 10 * kMillisecond, 10 * kMillisecond, 0}));

// Sector erase clears exactly the sector that holds the address.
struct SectorCase {
    const char* part;
    uint32_t address;
    uint32_t first;
    uint32_t last;
};

class JedecSectorTest : public testing::TestWithParam<SectorCase> {};

TEST_P(JedecSectorTest, SectorEraseClearsTheSectorOfTheAddressOnly)
{
    const SectorCase& c = GetParam();
    FlashTestBus bus(c.part);
    std::fill(bus.memory.bytes.begin(), bus.memory.bytes.end(), 0x00);
    SectorErase(bus, c.address);
    ASSERT_TRUE(bus.PollStable(c.address, 10 * kSecond, 10 * kMicrosecond));
    EXPECT_EQ(bus.memory.bytes[c.first], 0xFF);
    EXPECT_EQ(bus.memory.bytes[c.last], 0xFF);
    if (c.first > 0) {
        EXPECT_EQ(bus.memory.bytes[c.first - 1], 0x00);
    }
    if (c.last + 1 < bus.info.bytes) {
        EXPECT_EQ(bus.memory.bytes[c.last + 1], 0x00);
    }
}

INSTANTIATE_TEST_SUITE_P(
    SectorMaps, JedecSectorTest,
    testing::Values(
        SectorCase{"AM29F040", 0x12345, 0x10000, 0x1FFFF}, SectorCase{"AM29F010", 0x05555, 0x04000, 0x07FFF},
        SectorCase{"SST39SF010A", 0x01234, 0x01000, 0x01FFF}, SectorCase{"AM29F002(N)T", 0x3C123, 0x3C000, 0x3FFFF},
        SectorCase{"AM29F002(N)T", 0x3A000, 0x3A000, 0x3BFFF}, SectorCase{"AM29F002(N)T", 0x38000, 0x38000, 0x39FFF},
        SectorCase{"AM29F002(N)T", 0x30000, 0x30000, 0x37FFF}, SectorCase{"AM29F002(N)T", 0x21234, 0x20000, 0x2FFFF},
        SectorCase{"AM29F002(N)B", 0x00100, 0x00000, 0x03FFF}, SectorCase{"AM29F002(N)B", 0x05000, 0x04000, 0x05FFF},
        SectorCase{"AM29F002(N)B", 0x0F000, 0x08000, 0x0FFFF}, SectorCase{"AM29F002(N)B", 0x10000, 0x10000, 0x1FFFF},
        SectorCase{"W49F002U", 0x21000, 0x20000, 0x37FFF}, SectorCase{"W49F002U", 0x1F000, 0x00000, 0x1FFFF},
        SectorCase{"Pm29F004B", 0x09000, 0x08000, 0x1FFFF}, SectorCase{"V29C51004T", 0x40500, 0x40400, 0x407FF}));

// A part with the erase timer takes further sectors within the time-out
// after the last sector command, reading DQ3 0 until the erase begins.
TEST(JedecChip, SectorEraseTimeOutQueuesFurtherSectorsThenBeginsWithDQ3Set)
{
    FlashTestBus bus("AM29F040B");
    std::fill(bus.memory.bytes.begin(), bus.memory.bytes.end(), 0x00);
    SectorErase(bus, 0x10000);
    EXPECT_EQ(bus.Read(0) & kDQ3, 0);
    bus.Wait(30 * kMicrosecond);
    bus.Write(0x30000, 0x30);
    bus.Wait(30 * kMicrosecond);
    EXPECT_EQ(bus.Read(0) & kDQ3, 0) << "the second sector restarted the time-out";
    bus.Wait(30 * kMicrosecond);
    EXPECT_EQ(bus.Read(0) & kDQ3, kDQ3);
    ASSERT_TRUE(bus.PollStable(0, 20 * kSecond, 10 * kMicrosecond));
    for (uint32_t address : {0x10000u, 0x1FFFFu, 0x30000u, 0x3FFFFu})
        EXPECT_EQ(bus.memory.bytes[address], 0xFF);
    for (uint32_t address : {0x0FFFFu, 0x20000u, 0x40000u})
        EXPECT_EQ(bus.memory.bytes[address], 0x00);
}

// Parts whose datasheets give no sector erase ignore it; the W39F010 erases
// its 4 KB pages by command 50, not 30.
TEST(JedecChip, SectorEraseOnlyWithThePartsOwnCommand)
{
    struct Case {
        const char* part;
        uint8_t command;
        bool erases;
    };
    for (const Case& c : {Case{"AT49F010", 0x30, false}, Case{"AT49F040(A)", 0x30, false},
                          Case{"AT49F512", 0x30, false}, Case{"W39F010", 0x30, false}, Case{"W39F010", 0x50, true}}) {
        SCOPED_TRACE(c.part);
        FlashTestBus bus(c.part);
        std::fill(bus.memory.bytes.begin(), bus.memory.bytes.end(), 0x00);
        bus.Unlock(0x80);
        bus.Write(0x5555, 0xAA);
        bus.Write(0x2AAA, 0x55);
        bus.Write(0x1000, c.command);
        bus.Wait(100 * kMillisecond);
        bus.Read(0x1000);
        EXPECT_EQ(bus.memory.bytes[0x1000], c.erases ? 0xFF : 0x00);
    }
}

TEST(JedecChip, ProgramCommandInIdModeIsIgnoredUntilAReset)
{
    FlashTestBus bus("AM29F040");
    bus.Unlock(0x90);
    Program(bus, 0x100, 0x00);
    bus.Wait(kMillisecond);
    EXPECT_EQ(bus.Read(0), 0x01) << "still in the ID mode";
    Program(bus, 0x100, 0x00);
    bus.Write(0, 0xF0);
    EXPECT_EQ(bus.Read(0x100), 0xFF) << "nothing was programmed";
    Program(bus, 0x100, 0x00);
    bus.Wait(kMillisecond);
    EXPECT_EQ(bus.Read(0x100), 0x00) << "after F0 the program command works";
}

TEST(JedecChip, IgnoresCommandsWhileBusy)
{
    FlashTestBus bus("TMS29F040");
    bus.memory.bytes[0x10] = 0x00;
    EraseChip(bus);
    bus.Unlock(0x90);
    Program(bus, 0x10, 0x00);
    bus.Write(0, 0xF0);
    EXPECT_EQ(bus.notes.notes.size(), 2u) << "erase started, one refusal";

    bus.Wait(8 * kSecond);
    EXPECT_EQ(bus.Read(0), 0xFF) << "array, not the ID mode";
    EXPECT_EQ(bus.Read(0x10), 0xFF) << "the program during the erase was ignored";
}

TEST(JedecChip, UnexpectedCycleReturnsToTheArray)
{
    FlashTestBus bus("AM29F010");
    bus.memory.bytes[0] = 0x12;
    bus.Write(0x5555, 0xAA);
    bus.Write(0x1234, 0x55);
    bus.Write(0x5555, 0x90);
    EXPECT_EQ(bus.Read(0), 0x12);

    bus.Unlock(0x80);
    bus.Unlock(0x90);
    EXPECT_EQ(bus.Read(0), 0x12) << "80 must be followed by 10";

    bus.Write(0x5555, 0xAA);
    bus.Write(0x5555, 0xAA);
    bus.Write(0x2AAA, 0x55);
    bus.Write(0x5555, 0x90);
    EXPECT_EQ(bus.Read(0), 0x01) << "a repeated first unlock cycle starts the sequence again";
}

TEST(JedecChip, TakesTheHighAddressBitsFromItsPins)
{
    FlashTestBus big("AM29F040");
    big.memory.bytes[0x00000] = 0x11;
    big.memory.bytes[0x20000] = 0x22;
    big.memory.bytes[0x60000] = 0x66;
    EXPECT_EQ(big.Read(0x60000), 0x66);
    big.pin1 = Level::Low;
    EXPECT_EQ(big.Read(0x60000), 0x22);
    big.pin30 = Level::Open;
    EXPECT_EQ(big.Read(0x60000), 0x11) << "A17 and A18 come from the pins, not the lines";

    FlashTestBus small("AM29F010");
    small.memory.bytes[0x1FFFF] = 0x5A;
    EXPECT_EQ(small.Read(0xFFFFF), 0x5A) << "lines above the part's size are not connected";
}

TEST(JedecChip, ResetPinHoldsThe002TypesAndLeavesThemReadingTheArray)
{
    FlashTestBus bus("AM29F002(N)B");
    bus.memory.bytes[0] = 0x42;
    bus.Unlock(0x90);
    ASSERT_EQ(bus.Read(0), 0x01);

    for (Level held : {Level::Low, Level::Open}) {
        bus.pin1 = held;
        EXPECT_EQ(bus.Read(0), 0xFF);
        Program(bus, 0, 0x00);
        bus.pin1.reset();
        EXPECT_EQ(bus.Read(0), 0x42) << "out of reset in array mode, the program was ignored";
    }

    FlashTestBus noReset("SST39SF020A");
    noReset.memory.bytes[0] = 0x42;
    noReset.pin1 = Level::Open;
    EXPECT_EQ(noReset.Read(0), 0x42);
}

TEST(JedecChip, ResetAbortsAnErase)
{
    FlashTestBus bus("AM29F002(N)T");
    bus.memory.bytes[5] = 0x00;
    EraseChip(bus);
    bus.pin1 = Level::Low;
    bus.Read(0);
    bus.pin1.reset();
    bus.Wait(10 * kSecond);
    EXPECT_EQ(bus.Read(5), 0x00);
}

TEST(JedecChip, SettleFinishesARunningErase)
{
    FlashTestBus bus("AM29F010");
    bus.memory.bytes[5] = 0x00;
    EraseChip(bus);
    bus.chip->Settle();
    EXPECT_EQ(bus.memory.bytes[5], 0xFF);
    EXPECT_EQ(bus.notes.notes.back(), "00000-1ffff geloescht");
}

TEST(JedecChip, ProgramTimeoutFaultNeverFinishesAByte)
{
    FlashTestBus bus("AM29F040", Fault::ProgramTimeout);
    Program(bus, 0, 0xFF);
    EXPECT_FALSE(bus.PollStable(0, 5 * kSecond, kMillisecond));
    EXPECT_NE(bus.Read(0), 0xFF);
}

TEST(JedecChip, EraseTimeoutFaultKeepsTogglingAndKeepsTheData)
{
    FlashTestBus bus("AM29F040", Fault::EraseTimeout);
    bus.memory.bytes[0] = 0x00;
    EraseChip(bus);
    EXPECT_FALSE(bus.PollStable(0, 64 * kSecond, kMillisecond));
    bus.Write(0, 0xF0);
    bus.chip->Settle();
    EXPECT_EQ(bus.Read(0), 0x00);
}

TEST(JedecChip, EraseIncompleteFaultLeavesTheMiddleByteAtZero)
{
    FlashTestBus bus("AM29F040", Fault::EraseIncomplete);
    std::fill(bus.memory.bytes.begin(), bus.memory.bytes.end(), 0x00);
    EraseChip(bus);
    ASSERT_TRUE(bus.PollStable(0, 10 * kSecond, kMillisecond));
    EXPECT_EQ(bus.Read(0x3FFFF), 0xFF);
    EXPECT_EQ(bus.Read(0x40000), 0x00);
    EXPECT_EQ(bus.Read(0x40001), 0xFF);
}

} // namespace
} // namespace sim
