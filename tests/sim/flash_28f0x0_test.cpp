#include "sim/FlashOperation.h"
#include "tests/sim/FlashTestBus.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace sim {
namespace {

constexpr Nanos kTick = 838; // one tick of the interval timer

// The host's pulse-and-verify erase: one pulse, then verify upwards from 0,
// another pulse wherever a byte is not yet FF. Returns the pulses given, 0 on failure.
int EraseLikeTheProgram(FlashTestBus& bus)
{
    int pulses = 0;
    uint32_t address = 0;
    for (;;) {
        bus.Read(address);
        bus.Write(address, 0x20);
        bus.Write(address, 0x20);
        bus.Wait(10 * kMillisecond);
        ++pulses;
        for (;;) {
            bus.Write(address, 0xA0);
            bus.Wait(8 * kTick);
            if (bus.Read(address) != 0xFF) {
                break;
            }
            if (++address == bus.info.bytes) {
                bus.Write(address, 0x00);
                return pulses;
            }
            bus.Read(address);
        }
        if (pulses > 1000) {
            bus.Write(address, 0x00);
            return 0;
        }
    }
}

// The host's program of one byte: up to 25 pulses of 11 ticks, each followed by program verify.
bool ProgramLikeTheProgram(FlashTestBus& bus, uint32_t address, uint8_t value)
{
    for (int attempt = 0; attempt < 25; ++attempt) {
        bus.Write(address, 0x40);
        bus.Write(address, value);
        bus.Wait(11 * kTick);
        bus.Write(address, 0xC0);
        bus.Wait(8 * kTick);
        if (bus.Read(address) == value) {
            return true;
        }
    }
    return false;
}

void Reset(FlashTestBus& bus)
{
    for (uint8_t value : {0xFF, 0xFF, 0x00, 0x00}) {
        bus.Write(0, value);
    }
}

TEST(Intel28F0x0Chip, IdModeAndResetForEveryPart)
{
    struct Case {
        const char* part;
        uint8_t maker;
        uint8_t device;
    };
    for (const Case& c : {Case{"28F512", 0x89, 0xB8}, Case{"28F010", 0x89, 0xB4}, Case{"28F020", 0x89, 0xBD},
                          Case{"M28F101", 0x20, 0x07}, Case{"AM28F020", 0x01, 0x2A}}) {
        FlashTestBus bus(c.part);
        bus.Write(0x20000, 0x90);
        EXPECT_EQ(bus.Read(0x20000), c.maker) << c.part;
        EXPECT_EQ(bus.Read(0x20001), c.device) << c.part;
        bus.Write(0, 0xFF);
        bus.Write(0, 0xFF);
        EXPECT_EQ(bus.Read(0x20001), 0xFF) << c.part;
    }
}

// The datasheets give about 1 s of erase time, that is about 100 pulses of 10 ms.
TEST(Intel28F0x0Chip, ZeroFillSucceedsAndEraseTakesAHundredPulses)
{
    FlashTestBus bus("28F020");
    for (uint32_t address = 0; address < bus.info.bytes; ++address) {
        ASSERT_TRUE(ProgramLikeTheProgram(bus, address, 0x00)) << address;
    }
    Reset(bus);
    EXPECT_EQ(bus.Read(0x3FFFF), 0x00);

    EXPECT_EQ(EraseLikeTheProgram(bus), 100);
    EXPECT_TRUE(std::all_of(bus.memory.bytes.begin(), bus.memory.bytes.end(), [](uint8_t b) { return b == 0xFF; }));
    EXPECT_EQ(bus.Read(0x3FFFF), 0xFF) << "the erase ends in read mode";
}

TEST(Intel28F0x0Chip, EraseTimeAddsUpOverPulsesThatLastUntilTheNextWrite)
{
    FlashTestBus bus("28F512");
    bus.memory.bytes.assign(bus.info.bytes, 0x00);
    for (Nanos pulse : {400 * kMillisecond, 400 * kMillisecond, 200 * kMillisecond}) {
        EXPECT_EQ(bus.memory.bytes[0x100], 0x00);
        bus.Write(0x100, 0x20);
        bus.Write(0x100, 0x20);
        bus.Wait(pulse);
        bus.Write(0x100, 0xA0);
        EXPECT_EQ(bus.Read(0), bus.memory.bytes[0x100]) << "erase verify shows the latched byte";
    }
    EXPECT_EQ(bus.memory.bytes[0x100], 0xFF);
}

TEST(Intel28F0x0Chip, AnyWriteEndsTheErasePulseAndCountsItOnce)
{
    FlashTestBus bus("28F512");
    bus.memory.bytes.assign(bus.info.bytes, 0x00);
    bus.Write(0, 0x20);
    bus.Write(0, 0x20);
    bus.Wait(600 * kMillisecond);
    for (int i = 0; i < 3; ++i) {
        bus.Write(0, 0xFF);
        bus.Wait(200 * kMillisecond);
    }
    EXPECT_EQ(bus.memory.bytes[0], 0x00) << "600 ms of erasing is not enough";
}

// A byte programs once its pulses add up to the datasheets' 10 us.
TEST(Intel28F0x0Chip, ProgramPulsesMustAddUpToTenMicrosecondsAndOnlyClearBits)
{
    FlashTestBus bus("28F010");
    bus.memory.bytes[0x42] = 0xF0;
    bus.memory.bytes[0x43] = 0xFF;
    for (int pulse = 0; pulse < 2; ++pulse) {
        EXPECT_EQ(bus.memory.bytes[0x43], 0xFF) << "after " << pulse << " pulses of 5 us";
        bus.Write(0x43, 0x40);
        bus.Write(0x43, 0x00);
        bus.Wait(4 * kMicrosecond);
        bus.Write(0x43, 0xC0);
    }
    EXPECT_EQ(bus.Read(0x43), 0x00);

    bus.Write(0x42, 0x40);
    bus.Write(0x42, 0x0F);
    bus.Wait(3 * kMicrosecond);
    bus.Write(0x42, 0xC0);
    EXPECT_EQ(bus.Read(0x42), 0xF0);
    EXPECT_TRUE(ProgramLikeTheProgram(bus, 0x42, 0x30));
    EXPECT_FALSE(ProgramLikeTheProgram(bus, 0x42, 0x31));
    Reset(bus);
    EXPECT_EQ(bus.Read(0x42), 0x30);
}

TEST(Intel28F0x0Chip, WithoutTwelveVoltsIsAReadOnlyMemory)
{
    FlashTestBus bus("AM28F020");
    bus.memory.bytes[0x30000] = 0x77;
    bus.Write(0x20000, 0x90);
    bus.pin1 = Level::High;
    EXPECT_EQ(bus.Read(0x30000), 0x77) << "losing Vpp leaves the ID mode";
    bus.Write(0, 0x90);
    EXPECT_EQ(bus.Read(0x30000), 0x77);
    EXPECT_FALSE(ProgramLikeTheProgram(bus, 0x30000, 0x00));
    bus.Write(0, 0x20);
    bus.Write(0, 0x20);
    bus.Wait(20 * kMillisecond);
    bus.Write(0, 0xA0);
    EXPECT_EQ(bus.Read(0x30000), 0x77);
    EXPECT_FALSE(bus.memory.changed);
}

TEST(Intel28F0x0Chip, FaultsDefeatTheVerifyOrTheBlankCheck)
{
    FlashTestBus neverProgrammed("28F512", Fault::ProgramTimeout);
    EXPECT_FALSE(ProgramLikeTheProgram(neverProgrammed, 0, 0xFF));
    EXPECT_FALSE(ProgramLikeTheProgram(neverProgrammed, 1, 0x00));
    Reset(neverProgrammed);
    EXPECT_EQ(neverProgrammed.Read(1), 0xFF);

    FlashTestBus neverErased("28F512", Fault::EraseTimeout);
    EXPECT_EQ(EraseLikeTheProgram(neverErased), 0);

    FlashTestBus halfErased("28F512", Fault::EraseIncomplete);
    halfErased.memory.bytes.assign(halfErased.info.bytes, 0x00);
    EXPECT_EQ(EraseLikeTheProgram(halfErased), 100);
    EXPECT_EQ(halfErased.Read(0x7FFF), 0xFF);
    EXPECT_EQ(halfErased.Read(0x8000), 0x00);
}

} // namespace
} // namespace sim
