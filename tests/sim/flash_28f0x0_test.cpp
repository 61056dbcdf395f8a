#include "sim/FlashOperation.h"
#include "tests/sim/FlashTestBus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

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

// The stop timer ends a pulse the host forgets: a 2 s erase pulse counts
// 10 ms, and the writes after it add nothing.
TEST(Intel28F0x0Chip, EachErasePulseCountsOnlyUntilTheStopTimerEndsIt)
{
    FlashTestBus bus("28F512");
    bus.memory.bytes.assign(bus.info.bytes, 0x00);
    auto pulse = [&](Nanos length) {
        bus.Write(0x100, 0x20);
        bus.Write(0x100, 0x20);
        bus.Wait(length);
        bus.Write(0x100, 0xA0);
    };
    pulse(2 * kSecond);
    for (int i = 0; i < 3; ++i) {
        bus.Write(0, 0xFF);
        bus.Wait(200 * kMillisecond);
    }
    EXPECT_EQ(bus.Read(0), 0x00) << "erase verify shows the latched byte, not yet erased";
    for (int i = 0; i < 98; ++i) {
        pulse(10 * kMillisecond);
    }
    EXPECT_EQ(bus.memory.bytes[0x100], 0x00) << "99 pulses of 10 ms are not enough";
    pulse(10 * kMillisecond);
    EXPECT_EQ(bus.memory.bytes[0x100], 0xFF);
    EXPECT_EQ(bus.notes.notes, std::vector<std::string>{"Chip geloescht"});
}

// Bytes left above 00 when the erase starts are over-erased: they never pass
// erase verify, until they are programmed to 00 and the array is erased again.
TEST(Intel28F0x0Chip, EraseWithoutProgrammingTo00LeavesBytesThatReadUnreliably)
{
    FlashTestBus bus("28F512");
    bus.memory.bytes.assign(bus.info.bytes, 0x00);
    bus.memory.bytes[0x1234] = 0xF7;
    EXPECT_EQ(EraseLikeTheProgram(bus), 0) << "verify stops at the over-erased byte";
    EXPECT_EQ(bus.notes.notes.at(1), "1 Bytes waren vor dem Loeschen nicht 00: ueberloescht, lesen unzuverlaessig");
    Reset(bus);
    uint8_t first = bus.Read(0x1234);
    uint8_t second = bus.Read(0x1234);
    EXPECT_NE(first, second);
    EXPECT_NE(first, bus.memory.bytes[0x1234]);

    for (uint32_t address = 0; address < bus.info.bytes; ++address) {
        bus.Write(address, 0x40);
        bus.Write(address, 0x00);
        bus.Wait(10 * kMicrosecond);
    }
    EXPECT_GT(EraseLikeTheProgram(bus), 0) << "programmed to 00 first, the array erases cleanly";
    Reset(bus);
    EXPECT_EQ(bus.Read(0x1234), 0xFF);
    EXPECT_EQ(bus.Read(0x1234), 0xFF);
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
