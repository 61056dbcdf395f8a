#include "tests/chips/BusLines.h"
#include "tests/chips/Drivers.h"
#include "tests/chips/ScriptedChip.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class PageWrite : public testing::Test {
protected:
    ScriptedChip chip{0x10000};
    FlashModule& atmel = *Driver("AT");
    FlashModule& sst = *Driver("SST");
    const FlashInfo& at29c512 = Chip("AT", 0x5D1F);
    const char* error = "";
};

} // namespace

TEST_F(PageWrite, IdentificationEntryAndExitOfBothDrivers)
{
    atmel.EnterIdMode(chip.Board());
    atmel.Reset(chip.Board());
    sst.EnterIdMode(chip.Board());
    sst.Reset(chip.Board());
    BusLines expected;
    expected.Unlock(0x90).Unlock(0xF0).Sleep(50).Unlock(0x80);
    for (auto [address, value] : {std::pair<uint16_t, uint8_t>{0x5555, 0xAA}, {0x2AAA, 0x55}, {0x5555, 0x60}})
        expected.Out(1, static_cast<uint8_t>(address >> 8))
            .Out(2, static_cast<uint8_t>(address))
            .Out(0, 0x00)
            .Data(value);
    expected.Unlock(0xF0);
    EXPECT_EQ(chip.Lines(), expected.lines);
}

TEST_F(PageWrite, PageIsLoadedInOneBurstAndOnlyItsLastBytePolled)
{
    std::vector<uint8_t> data(128);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(0xF0 + i % 17); // 0xFF included
    ASSERT_TRUE(atmel.WriteBlock(chip.Board(), at29c512, data.data(), 0x1280, error));
    BusLines expected;
    expected.Cli().Unlock(0xA0);
    for (uint32_t i = 0; i < 128; ++i)
        expected.ChipWrite(0x1280 + i, data[i]);
    expected.Sti().In(4, data[127]);
    EXPECT_EQ(chip.Lines(), expected.lines);
}

// The page size comes from the chip's row: a 256-byte page takes the whole
// write page in one load, a 128-byte page two loads of one block each, a
// 64-byte page four.
TEST_F(PageWrite, WritePageLoadsAsManyBytesAsTheRowsPageHolds)
{
    std::vector<uint8_t> data(256);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i * 7 + 3);
    struct Case {
        uint16_t id;
        uint32_t load;
    };
    for (Case c : {Case{0x5D1F, 128}, Case{0xDA1F, 256}, Case{0xDC1F, 64}}) {
        SCOPED_TRACE(c.load);
        ScriptedChip page{0x40000};
        ASSERT_TRUE(atmel.WritePage(page.Board(), Chip("AT", c.id), data.data(), 0x1200, error));
        BusLines expected;
        for (uint32_t start = 0; start < 256; start += c.load) {
            expected.Cli().Unlock(0xA0);
            for (uint32_t i = start; i < start + c.load; ++i)
                expected.ChipWrite(0x1200 + i, data[i]);
            expected.Sti().In(4, data[start + c.load - 1]);
        }
        EXPECT_EQ(page.Lines(), expected.lines);
    }
}

TEST_F(PageWrite, WarnsOnceThatPageLoadsCanBeTornWithoutRealtimePriority)
{
    std::vector<uint8_t> data(128, 0xFF);
    testing::internal::CaptureStderr();
    ASSERT_TRUE(atmel.WriteBlock(chip.Board(), at29c512, data.data(), 0, error));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    chip.realtime = false;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(atmel.WriteBlock(chip.Board(), at29c512, data.data(), 0, error));
    ASSERT_TRUE(sst.WriteBlock(chip.Board(), at29c512, data.data(), 128, error));
    std::string warnings = testing::internal::GetCapturedStderr();
    EXPECT_EQ(warnings.rfind("Warnung: ohne Echtzeit-Priorität (SCHED_FIFO)", 0), 0u);
    EXPECT_EQ(warnings.find("Warnung", 1), std::string::npos);
}

TEST_F(PageWrite, LastByteNeverReadingBackFailsWithoutErrorText)
{
    std::vector<uint8_t> data(128, 0x5A);
    chip.data = [&](uint32_t) {
        ++chip.seconds;
        return uint8_t{0x00};
    };
    const char* before = error;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(sst.WriteBlock(chip.Board(), at29c512, data.data(), 0, error));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(error, before);
    EXPECT_EQ(chip.programmed.size(), 128u);
}

TEST_F(PageWrite, EraseWatchesBit2)
{
    uint8_t toggle = 0;
    chip.data = [&](uint32_t) { return toggle ^= 0x40; }; // bit 6 toggles, bit 2 stands
    EXPECT_TRUE(atmel.EraseChip(chip.Board(), at29c512, error));
    EXPECT_EQ(chip.Lines(), BusLines().Unlock(0x80).Unlock(0x10).In(4, 0x40).In(4, 0x00).lines);

    chip.data = [&](uint32_t) {
        ++chip.seconds;
        return toggle ^= 0x04;
    };
    testing::internal::CaptureStdout();
    EXPECT_FALSE(atmel.EraseChip(chip.Board(), at29c512, error));
    testing::internal::GetCapturedStdout();
    EXPECT_STREQ(error, "Timeout");
}
