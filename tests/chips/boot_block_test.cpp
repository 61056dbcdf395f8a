#include "tests/chips/BusLines.h"
#include "tests/chips/Drivers.h"
#include "tests/chips/ScriptedChip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

class BootBlock : public testing::Test {
protected:
    bool Erase(const FlashInfo& info)
    {
        testing::internal::CaptureStdout();
        bool erased = i28.EraseChip(chip.Board(), info, error);
        out = testing::internal::GetCapturedStdout();
        return erased;
    }
    static size_t Count(const std::vector<std::string>& lines, const std::string& line)
    {
        return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
    }

    ScriptedChip chip;
    FlashModule& i28 = *Driver("I28F001");
    const FlashInfo& top = Chip("I28F001", 0x9489);
    const FlashInfo& bottom = Chip("I28F001", 0x9589);
    const char* error = "";
    std::string out;
};

} // namespace

TEST_F(BootBlock, ResetAndIdModeSetA17)
{
    i28.Reset(chip.Board());
    i28.EnterIdMode(chip.Board());
    i28.LeaveIdMode(chip.Board());
    EXPECT_EQ(chip.Lines(), BusLines()
                                .Out(0, 0x02)
                                .Data(0xFF)
                                .Data(0x00)
                                .Out(1, 0x00)
                                .Out(2, 0x00)
                                .Out(0, 0x02)
                                .Data(0x90)
                                .Out(0, 0x02)
                                .Data(0xFF)
                                .Data(0x00)
                                .lines);
}

// Clear Status goes before every erase, so error bits of an earlier run
// cannot fail it.
TEST_F(BootBlock, TopBootChipErasesItsFourBlocksInOrder)
{
    chip.data = [](uint32_t) { return uint8_t{0x80}; };
    EXPECT_TRUE(Erase(top));
    EXPECT_EQ(out, "MainBlock(0x00000-0x1bfff) gelöscht\n"
                   "Par1Block(0x1c000-0x1cfff) gelöscht\n"
                   "Par2Block(0x1d000-0x1dfff) gelöscht\n"
                   "BootBlock(0x1e000-0x1ffff) gelöscht\n");
    BusLines expected;
    for (uint32_t first : {0x00000u, 0x1C000u, 0x1D000u, 0x1E000u})
        expected.Out(2, static_cast<uint8_t>(first))
            .Out(1, static_cast<uint8_t>(first >> 8))
            .Out(0, static_cast<uint8_t>(first >> 16 | 0x02))
            .Data(0x50)
            .Data(0x20)
            .Data(0xD0)
            .Data(0x70)
            .In(4, 0x80);
    EXPECT_EQ(chip.Lines(), expected.lines);
}

TEST_F(BootBlock, BottomBootChipErasesEachBlockAtItsOwnFirstAddress)
{
    chip.data = [](uint32_t) { return uint8_t{0x80}; };
    EXPECT_TRUE(Erase(bottom));
    EXPECT_EQ(out, "MainBlock(0x04000-0x1ffff) gelöscht\n"
                   "Par1Block(0x03000-0x03fff) gelöscht\n"
                   "Par2Block(0x02000-0x02fff) gelöscht\n"
                   "BootBlock(0x00000-0x01fff) gelöscht\n");
    std::vector<std::string> lines = chip.Lines();
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 3),
              BusLines().Out(2, 0x00).Out(1, 0x40).Out(0, 0x02).lines);
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 16, lines.begin() + 19),
              BusLines().Out(2, 0x00).Out(1, 0x20).Out(0, 0x02).lines);
}

TEST_F(BootBlock, EraseFailuresStopAtTheFailingBlock)
{
    struct Case {
        uint8_t mainStatus;
        uint8_t bootStatus;
        const char* expected;
        size_t blockLines;
    };
    const Case cases[] = {
        {0x80, 0xA0, "Bootblock Schreibschutz (JP1 überprüfen!)", 3},
        {0xA8, 0x80, "keine 12V Programmierspannung", 0},
        {0xA0, 0x80, "unbekannter Fehler", 0},
    };
    for (const Case& c : cases) {
        chip.events.clear();
        chip.data = [&](uint32_t address) {
            uint32_t block = address & 0x1FFFF; // without A17
            return block == 0x1E000 ? c.bootStatus : block == 0 ? c.mainStatus : uint8_t{0x80};
        };
        error = "";
        EXPECT_FALSE(Erase(top));
        EXPECT_STREQ(error, c.expected);
        EXPECT_EQ(static_cast<size_t>(std::count(out.begin(), out.end(), '\n')), c.blockLines);
        EXPECT_EQ(Count(chip.Lines(), "out 1f4 20"), c.blockLines + 1);
    }
}

TEST_F(BootBlock, ErasedBytesCostNoBusCycle)
{
    std::vector<uint8_t> data(128, 0xFF);
    EXPECT_TRUE(i28.WriteBlock(chip.Board(), top, data.data(), 0x100, error));
    EXPECT_TRUE(chip.events.empty());
}

// Clear Status at the byte's address starts every program cycle.
TEST_F(BootBlock, ProgramCycleWithA17AndStatusPoll)
{
    std::vector<uint8_t> data(128, 0xFF);
    data[0] = 0x12;
    chip.data = [](uint32_t) { return uint8_t{0x80}; };
    EXPECT_TRUE(i28.WriteBlock(chip.Board(), top, data.data(), 0x1000, error));
    EXPECT_EQ(chip.Lines(),
              BusLines().ChipWrite(0x21000, 0x50).Cli().Data(0x40).Data(0x12).Sti().Data(0x70).In(4, 0x80).lines);

    FlashInfo other;
    other.id = 0x1234;
    other.size = 1024;
    chip.events.clear();
    EXPECT_TRUE(i28.WriteBlock(chip.Board(), other, data.data(), 0x1000, error));
    EXPECT_EQ(chip.Lines()[0], "out 1f2 00");
    EXPECT_EQ(chip.Lines()[2], "out 1f0 00"); // no A17 for an unknown type
}

TEST_F(BootBlock, ProgramRefusedInTheBootBlockOnlyIsAnError)
{
    std::vector<uint8_t> data(128, 0xFF);
    data[0] = 0x12;
    data[1] = 0x34;
    chip.data = [](uint32_t) { return uint8_t{0x90}; };

    EXPECT_FALSE(i28.WriteBlock(chip.Board(), top, data.data(), 0x1E000, error));
    EXPECT_STREQ(error, "Bootblock Schreibschutz (JP1 überprüfen!)");
    EXPECT_EQ(Count(chip.Lines(), "out 1f4 70"), 1u);
}

// Outside the boot block a program error, or a chip never ready, fails the
// block after the last of 100 polls, before the next byte.
TEST_F(BootBlock, ByteNotProgrammedAfterTheLastPollFailsTheBlock)
{
    std::vector<uint8_t> data(128, 0xFF);
    data[0] = 0x12;
    data[1] = 0x34;
    for (auto [status, text] : {std::pair<uint8_t, const char*>{0x90, "unbekannter Fehler"}, {0x00, "Timeout"}}) {
        chip.data = [status = status](uint32_t) { return status; };
        chip.events.clear();
        error = "";
        EXPECT_FALSE(i28.WriteBlock(chip.Board(), top, data.data(), 0x1000, error));
        EXPECT_STREQ(error, text);
        EXPECT_EQ(Count(chip.Lines(), "out 1f4 70"), 100u);
        EXPECT_EQ(Count(chip.Lines(), "out 1f4 34"), 0u);
    }
}

TEST_F(BootBlock, NoProgrammingVoltageStopsTheBlock)
{
    std::vector<uint8_t> data(128, 0x00);
    chip.data = [](uint32_t) { return uint8_t{0x88}; };
    EXPECT_FALSE(i28.WriteBlock(chip.Board(), bottom, data.data(), 0x8000, error));
    EXPECT_STREQ(error, "keine 12V Programmierspannung");
    EXPECT_EQ(Count(chip.Lines(), "out 1f4 40"), 1u);
}

// A chip left with error bits by an earlier run works again once Clear
// Status has been sent.
TEST_F(BootBlock, ErrorBitsOfAnEarlierRunAreClearedBeforeProgramAndErase)
{
    chip.data = [this](uint32_t) { return static_cast<uint8_t>(Count(chip.Lines(), "out 1f4 50") > 0 ? 0x80 : 0x98); };
    std::vector<uint8_t> data(128, 0xFF);
    data[0] = 0x12;
    EXPECT_TRUE(i28.WriteBlock(chip.Board(), top, data.data(), 0x1000, error));
    chip.events.clear();
    EXPECT_TRUE(Erase(top));
    EXPECT_STREQ(error, "");
}
