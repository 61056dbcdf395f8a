#include "sim/FlashOperation.h"
#include "tests/sim/FlashTestBus.h"

#include <gtest/gtest.h>

namespace sim {
namespace {

constexpr uint8_t kDQ7 = 0x80;
constexpr uint8_t kDQ6 = 0x40;
constexpr uint8_t kDQ5 = 0x20;
constexpr uint8_t kDQ2 = 0x04;

void Fill(FlashTestBus& bus) {
    for (size_t i = 0; i < bus.memory.bytes.size(); ++i) {
        bus.memory.bytes[i] = static_cast<uint8_t>(i * 7 + 3);
    }
}

void Program(FlashTestBus& bus, uint32_t address, uint8_t value) {
    bus.Unlock(0xA0);
    bus.Write(address, value);
}

void EraseChip(FlashTestBus& bus) {
    bus.Unlock(0x80);
    bus.Unlock(0x10);
}

struct IdCase {
    const char* part;
    bool shortUnlockWorks; // 555/2AA decoded like 5555/2AAA
    uint32_t codes;        // where the maker and device codes are
    uint8_t maker;
    uint8_t device;
};

class JedecIdTest : public testing::TestWithParam<IdCase> {};

TEST_P(JedecIdTest, AnswersItsIdModeOnTheAddressesItDecodes) {
    const IdCase& c = GetParam();
    FlashTestBus bus(c.part);
    Fill(bus);

    bus.Unlock(0x90, 0x45555, 0x42AAA);
    EXPECT_EQ(bus.Read(0x40000 + c.codes), c.maker);
    EXPECT_EQ(bus.Read(0x40001 + c.codes), c.device);
    EXPECT_EQ(bus.Read(0x00000 + c.codes), c.maker) << "only the low address bits select an ID byte";
    if (c.codes != 0) {
        EXPECT_EQ(bus.Read(0), 0x7F);
        EXPECT_EQ(bus.Read(1), 0x7F);
    }
    bus.Write(0x12345, 0xF0);
    EXPECT_EQ(bus.Read(c.codes), bus.memory.bytes[c.codes]) << "F0 at any address returns to the array";

    bus.Unlock(0x90, 0x555, 0x2AA);
    bool inIdMode = bus.Read(c.codes) == c.maker && bus.Read(c.codes + 1) == c.device;
    EXPECT_EQ(inIdMode, c.shortUnlockWorks);
}

INSTANTIATE_TEST_SUITE_P(DecodeWidths, JedecIdTest,
                         testing::Values(IdCase{"AM29F040", true, 0, 0x01, 0xA4},
                                         IdCase{"MX29F001(N)T", true, 0, 0xC2, 0x18},
                                         IdCase{"AM29F010B", false, 0, 0x01, 0x20},
                                         IdCase{"SST39SF040A", false, 0, 0xBF, 0xB7},
                                         IdCase{"EN29F002(N)T", true, 0x100, 0x1C, 0x92}));

TEST(JedecChip, ProgramTakesMicrosecondsWhileDataPollingAndToggleBitShowItIsBusy) {
    FlashTestBus bus("AM29F040");
    Program(bus, 0x7FF00, 0x3C);

    uint8_t first = bus.Read(0x7FF00);
    uint8_t second = bus.Read(0x7FF00);
    EXPECT_EQ(first & kDQ7, kDQ7) << "complement of bit 7 of 0x3C";
    EXPECT_NE(first & kDQ6, second & kDQ6);
    bus.Wait(8 * kMicrosecond);
    EXPECT_EQ(bus.Read(0x7FF00), 0x3C);
    EXPECT_TRUE(bus.memory.changed);

    Program(bus, 0x7FF00, 0x0C);
    bus.Wait(10 * kMicrosecond);
    EXPECT_EQ(bus.Read(0x7FF00), 0x0C);
}

TEST(JedecChip, ByteThatNeedsABitRaisedNeverCompletes) {
    FlashTestBus bus("AM29F040");
    bus.memory.bytes[0x100] = 0x0F;
    Program(bus, 0x100, 0x1F);

    bus.Wait(5 * kSecond);
    uint8_t first = bus.Read(0x100);
    uint8_t second = bus.Read(0x100);
    EXPECT_NE(first, 0x1F);
    EXPECT_NE(first & kDQ6, second & kDQ6) << "DQ6 still toggles";
    EXPECT_EQ(first & kDQ5, kDQ5) << "time limit exceeded";

    bus.Write(0, 0xF0);
    EXPECT_EQ(bus.Read(0x100), 0x0F) << "reset after the time limit returns to the array";
}

TEST(JedecChip, ChipEraseTakesSecondsWithBothToggleBitsAndThenReadsFF) {
    FlashTestBus bus("AM29F002(N)T");
    Fill(bus);
    EraseChip(bus);

    uint8_t first = bus.Read(0);
    uint8_t second = bus.Read(0);
    EXPECT_EQ(first & kDQ7, 0);
    EXPECT_EQ((first ^ second) & (kDQ6 | kDQ2), kDQ6 | kDQ2);

    Nanos start = bus.now;
    ASSERT_TRUE(bus.PollStable(0, 10 * kSecond, 10 * kMicrosecond));
    EXPECT_NEAR(double(bus.now - start), double(3 * kSecond), double(20 * kMicrosecond));
    for (uint32_t address : {0u, 0x1FFFFu, 0x20000u, 0x3FFFFu}) {
        EXPECT_EQ(bus.Read(address), 0xFF);
    }
}

TEST(JedecChip, IgnoresCommandsWhileBusy) {
    FlashTestBus bus("TMS29F040");
    bus.memory.bytes[0x10] = 0x00;
    EraseChip(bus);
    bus.Unlock(0x90);
    Program(bus, 0x10, 0x00);
    bus.Write(0, 0xF0);
    EXPECT_EQ(bus.notes.notes.size(), 2u) << "erase started, one refusal";

    bus.Wait(3 * kSecond);
    EXPECT_EQ(bus.Read(0), 0xFF) << "array, not the ID mode";
    EXPECT_EQ(bus.Read(0x10), 0xFF) << "the program during the erase was ignored";
}

TEST(JedecChip, UnexpectedCycleReturnsToTheArray) {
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

TEST(JedecChip, TakesTheHighAddressBitsFromItsPins) {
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

TEST(JedecChip, ResetPinHoldsThe002TypesAndLeavesThemReadingTheArray) {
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

TEST(JedecChip, ResetAbortsAnErase) {
    FlashTestBus bus("A29002(1)T");
    bus.memory.bytes[5] = 0x00;
    EraseChip(bus);
    bus.pin1 = Level::Low;
    bus.Read(0);
    bus.pin1.reset();
    bus.Wait(5 * kSecond);
    EXPECT_EQ(bus.Read(5), 0x00);
}

TEST(JedecChip, SettleFinishesARunningErase) {
    FlashTestBus bus("AM29F010");
    bus.memory.bytes[5] = 0x00;
    EraseChip(bus);
    bus.chip->Settle();
    EXPECT_EQ(bus.memory.bytes[5], 0xFF);
    EXPECT_EQ(bus.notes.notes.back(), "Chip geloescht");
}

TEST(JedecChip, ProgramTimeoutFaultNeverFinishesAByte) {
    FlashTestBus bus("AM29F040", Fault::ProgramTimeout);
    Program(bus, 0, 0xFF);
    EXPECT_FALSE(bus.PollStable(0, 5 * kSecond, kMillisecond));
    EXPECT_NE(bus.Read(0), 0xFF);
}

TEST(JedecChip, EraseTimeoutFaultKeepsTogglingAndKeepsTheData) {
    FlashTestBus bus("AM29F040", Fault::EraseTimeout);
    bus.memory.bytes[0] = 0x00;
    EraseChip(bus);
    EXPECT_FALSE(bus.PollStable(0, 64 * kSecond, kMillisecond));
    bus.Write(0, 0xF0);
    bus.chip->Settle();
    EXPECT_EQ(bus.Read(0), 0x00);
}

TEST(JedecChip, EraseIncompleteFaultLeavesTheMiddleByteAtZero) {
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
