#include "sim/FlashOperation.h"
#include "tests/sim/FlashTestBus.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace sim {
namespace {

constexpr uint32_t kCommandBit = 0x20000; // the program sets A17 on every command

uint8_t Status(FlashTestBus& bus)
{
    bus.Write(kCommandBit, 0x70);
    return bus.Read(kCommandBit);
}

void Program(FlashTestBus& bus, uint32_t address, uint8_t value, uint8_t setup = 0x40)
{
    bus.Write(address | kCommandBit, setup);
    bus.Write(address | kCommandBit, value);
}

void EraseBlock(FlashTestBus& bus, uint32_t address)
{
    bus.Write(address | kCommandBit, 0x20);
    bus.Write(address | kCommandBit, 0xD0);
}

void Zero(FlashTestBus& bus) { std::fill(bus.memory.bytes.begin(), bus.memory.bytes.end(), 0x00); }

TEST(BootBlockChip, IdModeGivesMakerAndDevice)
{
    for (auto [part, device] : {std::pair{"28F001BX-T", 0x94}, std::pair{"28F001BX-B", 0x95}}) {
        FlashTestBus bus(part);
        bus.Write(kCommandBit, 0x90);
        EXPECT_EQ(bus.Read(kCommandBit), 0x89) << part;
        EXPECT_EQ(bus.Read(kCommandBit + 1), device) << part;
        bus.Write(kCommandBit, 0xFF);
        EXPECT_EQ(bus.Read(1), 0xFF) << part;
    }
}

TEST(BootBlockChip, ProgramsABytePerSetupCommandAndReportsReady)
{
    FlashTestBus bus("28F001BX-T");
    Program(bus, 0x1234, 0x5A);
    EXPECT_EQ(bus.Read(0x1234), 0x00) << "status while busy: SR7 clear";
    bus.Wait(10 * kMicrosecond);
    EXPECT_EQ(Status(bus), 0x80);

    Program(bus, 0x1234, 0xF0, 0x10);
    bus.Wait(10 * kMicrosecond);
    EXPECT_EQ(Status(bus), 0x80);
    bus.Write(0, 0xFF);
    EXPECT_EQ(bus.Read(0x1234), 0x50) << "programming clears bits only";
}

// Block map and typical block erase times of the datasheet.
struct BlockCase {
    const char* part;
    uint32_t first;
    uint32_t end;
    Nanos time;
};

class BootBlockEraseTest : public testing::TestWithParam<BlockCase> {};

TEST_P(BootBlockEraseTest, ErasesOnlyTheBlockAtTheGivenAddressInItsTypicalTime)
{
    const BlockCase& c = GetParam();
    FlashTestBus bus(c.part);
    Zero(bus);
    EraseBlock(bus, c.first + (c.end - c.first) / 2);

    bus.Wait(c.time - 10 * kMillisecond);
    EXPECT_EQ(Status(bus), 0x00);
    bus.Wait(10 * kMillisecond);
    EXPECT_EQ(Status(bus), 0x80);
    bus.Write(0, 0xFF);
    EXPECT_EQ(bus.Read(c.first), 0xFF);
    EXPECT_EQ(bus.Read(c.end - 1), 0xFF);
    if (c.first > 0) {
        EXPECT_EQ(bus.Read(c.first - 1), 0x00);
    }
    if (c.end < 0x20000) {
        EXPECT_EQ(bus.Read(c.end), 0x00);
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, BootBlockEraseTest,
                         testing::Values(BlockCase{"28F001BX-T", 0x00000, 0x1C000, 2400 * kMillisecond},
                                         BlockCase{"28F001BX-T", 0x1C000, 0x1D000, 800 * kMillisecond},
                                         BlockCase{"28F001BX-T", 0x1D000, 0x1E000, 800 * kMillisecond},
                                         BlockCase{"28F001BX-T", 0x1E000, 0x20000, 800 * kMillisecond},
                                         BlockCase{"28F001BX-B", 0x00000, 0x02000, 800 * kMillisecond},
                                         BlockCase{"28F001BX-B", 0x02000, 0x03000, 800 * kMillisecond},
                                         BlockCase{"28F001BX-B", 0x03000, 0x04000, 800 * kMillisecond},
                                         BlockCase{"28F001BX-B", 0x04000, 0x20000, 2400 * kMillisecond}));

struct RefusalCase {
    const char* what;
    Level vpp;
    Level rp;
    uint32_t address;
    uint8_t afterProgram;
    uint8_t afterErase;
};

class BootBlockRefusalTest : public testing::TestWithParam<RefusalCase> {};

TEST_P(BootBlockRefusalTest, ReportsInTheStatusUntilCleared)
{
    const RefusalCase& c = GetParam();
    FlashTestBus bus("28F001BX-T");
    Zero(bus);
    bus.pin1 = c.vpp;
    bus.pin30 = c.rp;

    Program(bus, c.address, 0x00);
    bus.Wait(10 * kMicrosecond);
    EXPECT_EQ(Status(bus), c.afterProgram) << c.what;
    bus.Write(0, 0x50);
    EraseBlock(bus, c.address);
    bus.Wait(3 * kSecond);
    EXPECT_EQ(Status(bus), c.afterErase);
    EXPECT_EQ(Status(bus), c.afterErase) << "error bits stay";
    bus.Write(0, 0x50);
    EXPECT_EQ(Status(bus), 0x80);
    bus.Write(0, 0xFF);
    EXPECT_EQ(bus.Read(c.address), c.afterErase == 0x80 ? 0xFF : 0x00);
}

INSTANTIATE_TEST_SUITE_P(
    Pins, BootBlockRefusalTest,
    testing::Values(RefusalCase{"no Vpp", Level::High, Level::Volt12, 0x1000, 0x98, 0xA8},
                    RefusalCase{"no Vpp, boot block", Level::Open, Level::Volt12, 0x1F000, 0x98, 0xA8},
                    RefusalCase{"locked boot block", Level::Volt12, Level::High, 0x1F000, 0x90, 0xA0},
                    RefusalCase{"main block with RP# high", Level::Volt12, Level::High, 0x1000, 0x80, 0x80},
                    RefusalCase{"unlocked boot block", Level::Volt12, Level::Volt12, 0x1F000, 0x80, 0x80}));

TEST(BootBlockChip, PowerDownReadsFFIgnoresWritesAndWakesInArrayMode)
{
    FlashTestBus bus("28F001BX-B");
    bus.memory.bytes[0x8000] = 0x33;
    for (Level down : {Level::Low, Level::Open}) {
        bus.pin1 = Level::High;
        Program(bus, 0x8001, 0x00);
        bus.pin1.reset();
        Program(bus, 0x8000, 0x00);
        bus.pin30 = down;
        EXPECT_EQ(bus.Read(0x8000), 0xFF);
        bus.Write(0, 0x90);
        bus.pin30.reset();
        EXPECT_EQ(bus.Read(0x8000), 0x33) << "the program was aborted, the chip wakes reading the array";
        EXPECT_EQ(Status(bus), 0x80) << "the errors are gone";
    }
}

TEST(BootBlockChip, IgnoresCommandsWhileErasing)
{
    FlashTestBus bus("28F001BX-T");
    EraseBlock(bus, 0);
    bus.Write(0, 0xFF);
    bus.Write(0, 0x90);
    EXPECT_EQ(bus.Read(0), 0x00);
    bus.Wait(3 * kSecond);
    EXPECT_EQ(bus.Read(0), 0x80);
}

// A powered board keeps the error bits of an earlier run: they stay through
// every operation, which still runs, until Clear Status.
TEST(BootBlockChip, StartsWithTheGivenStatusAndKeepsItsErrorBitsUntilCleared)
{
    FlashTestBus bus("28F001BX-T", ChipSettings{Fault::None, true, 0x98});
    EXPECT_EQ(Status(bus), 0x98);
    Program(bus, 0x1234, 0x5A);
    bus.Wait(10 * kMicrosecond);
    EXPECT_EQ(Status(bus), 0x98);
    EraseBlock(bus, 0x1C000);
    bus.Wait(kSecond);
    EXPECT_EQ(Status(bus), 0x98);
    bus.Write(kCommandBit, 0x50);
    EXPECT_EQ(Status(bus), 0x80);
    bus.Write(0, 0xFF);
    EXPECT_EQ(bus.Read(0x1234), 0x5A) << "the program ran despite the old error bits";
    EXPECT_EQ(bus.Read(0x1C000), 0xFF) << "so did the erase";
}

TEST(BootBlockChip, FaultsKeepTheChipBusyOrLeaveTheMiddleByte)
{
    FlashTestBus neverProgrammed("28F001BX-T", Fault::ProgramTimeout);
    Program(neverProgrammed, 0, 0x00);
    neverProgrammed.Wait(kSecond);
    EXPECT_EQ(Status(neverProgrammed) & 0x80, 0);

    FlashTestBus neverErased("28F001BX-T", Fault::EraseTimeout);
    EraseBlock(neverErased, 0);
    neverErased.Wait(10 * kSecond);
    EXPECT_EQ(Status(neverErased) & 0x80, 0);

    FlashTestBus halfErased("28F001BX-B", Fault::EraseIncomplete);
    Zero(halfErased);
    EraseBlock(halfErased, 0x04000);
    halfErased.Wait(3 * kSecond);
    EXPECT_EQ(Status(halfErased), 0x80);
    halfErased.Write(0, 0xFF);
    EXPECT_EQ(halfErased.Read(0x0FFFF), 0xFF);
    EXPECT_EQ(halfErased.Read(0x10000), 0x00);
}

} // namespace
} // namespace sim
