#include "tests/chips/BusLines.h"
#include "tests/chips/Drivers.h"
#include "tests/chips/ScriptedChip.h"
#include "tests/sim/ModelBoard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Head(const std::vector<std::string>& lines, size_t count)
{
    return {lines.begin(), lines.begin() + static_cast<long>(std::min(count, lines.size()))};
}

class JedecFamily : public testing::Test {
protected:
    ScriptedChip chip;
    FlashModule& amd = *Driver("AMD");
    const FlashInfo& am29f010 = Chip("AMD", 0x2001);
    const char* error = "";
};

// The unlock addresses of a chip type's command cycles, and the address lines
// such a chip compares.
struct CommandStyle {
    const char* driver;
    uint16_t id;
    uint16_t first;
    uint16_t second;
    uint16_t commandLines;
};

const CommandStyle kCommandStyles[] = {
    {"AMD", 0x2001, 0x5555, 0x2AAA, 0xFFFF},   // AM29F010
    {"AMD", 0xA137, 0x5555, 0x2AAA, 0xFFFF},   // A29001(1)T
    {"AMD", 0x8C37, 0x555, 0x2AA, 0x0FFF},     // A29002(1)T
    {"AMD", 0x0D37, 0x555, 0x2AA, 0x0FFF},     // A29002(1)B
    {"TMS29", 0xB001, 0x5555, 0x2AAA, 0xFFFF}, // AM29F002(N)T
};

} // namespace

TEST_F(JedecFamily, ResetAndIdModeCommands)
{
    amd.Reset(chip.Board());
    amd.EnterIdMode(chip.Board());
    amd.LeaveIdMode(chip.Board());
    EXPECT_EQ(chip.Lines(), BusLines().Out(0, 0x00).Data(0xF0).Out(0, 0x04).Unlock(0x90).Out(0, 0x00).Data(0xF0).lines);
}

// The erase commands of each style, then the pause before the poll; and on the
// part's model, the erase returns once the chip has emptied, however long the
// part takes.
TEST_F(JedecFamily, EraseSendsItsStylesCommandsAndEndsWithTheChipEmpty)
{
    for (const CommandStyle& style : kCommandStyles) {
        const FlashInfo& info = Chip(style.driver, style.id);
        SCOPED_TRACE(info.name);
        ScriptedChip erased;
        testing::internal::CaptureStdout();
        EXPECT_TRUE(Driver(style.driver)->EraseChip(erased.Board(), info, error));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "Wartezeit typisch 8 Sekunden, maximal 64\n");
        BusLines expected;
        expected.Out(0, 0x04).Unlock(0x80, style.first, style.second).Unlock(0x10, style.first, style.second);
        expected.Sleep(200);
        EXPECT_EQ(Head(erased.Lines(), expected.lines.size()), expected.lines);

        ModelBoard model(std::string("io_ns = 20000\ndip32 = ") + info.name + "\n");
        std::fill(model.Bytes().begin(), model.Bytes().end(), 0x00);
        testing::internal::CaptureStdout();
        EXPECT_TRUE(Driver(style.driver)->EraseChip(ModelBoard::Access(), info, error)) << error;
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(std::count(model.Bytes().begin(), model.Bytes().end(), 0xFF),
                  static_cast<long>(model.Bytes().size()));
    }
}

TEST_F(JedecFamily, EraseStillTogglingWhenTheWatchRunsOutTimesOut)
{
    uint8_t toggle = 0;
    chip.data = [&](uint32_t) {
        ++chip.seconds;
        return toggle ^= 0x40;
    };
    testing::internal::CaptureStdout();
    EXPECT_FALSE(amd.EraseChip(chip.Board(), am29f010, error));
    testing::internal::GetCapturedStdout();
    EXPECT_STREQ(error, "Timeout");
}

// A chip that compares only the lines of its command style programs every
// byte; the golden trace of the first two bytes shows unlock, program and
// data polling.
TEST_F(JedecFamily, WriteBlockProgramsEveryByteWithUnlockAndDataPolling)
{
    std::vector<uint8_t> data(128);
    std::iota(data.begin(), data.end(), 0x80); // 0x80 .. 0xFF
    for (const CommandStyle& style : kCommandStyles) {
        SCOPED_TRACE(Chip(style.driver, style.id).name);
        ScriptedChip blank;
        blank.commandLines = style.commandLines;
        // Every poll costs a second: a byte that was not programmed fails at once.
        blank.data = [&blank](uint32_t address) {
            ++blank.seconds;
            return blank.memory[address % blank.memory.size()];
        };
        ASSERT_TRUE(
            Driver(style.driver)->WriteBlock(blank.Board(), Chip(style.driver, style.id), data.data(), 0x10000, error));
        ASSERT_EQ(blank.programmed.size(), 128u);
        for (uint32_t i = 0; i < 128; ++i)
            EXPECT_EQ(blank.programmed[i], std::make_pair(0x10000 + i, data[i]));
    }
    // Port A is set once; later unlocks run with A16-A19 of the previous byte.
    ScriptedChip blank;
    ASSERT_TRUE(amd.WriteBlock(blank.Board(), am29f010, data.data(), 0x10000, error));
    BusLines expected;
    expected.Out(0, 0x04).Cli().Unlock(0xA0).ChipWrite(0x10000, 0x80).Sti();
    expected.In(4, 0x80).Cli().Unlock(0xA0).ChipWrite(0x10001, 0x81).Sti();
    expected.In(4, 0x81);
    EXPECT_EQ(Head(blank.Lines(), expected.lines.size()), expected.lines);
}

// The "AMD" driver takes the 0x555-style ID when the two reads differ only
// for a chip type of its own that compares A0-A11.
TEST_F(JedecFamily, AmdIdReadTakesTheShortStyleOnlyFromChipsThatCompareA0ToA11)
{
    struct Case {
        uint16_t id;
        uint16_t commandLines;
        bool shortUnlock;
        uint16_t expected;
    };
    const Case cases[] = {
        {0x2001, 0xFFFF, true, 0x2001},  // AM29F010: both styles alike
        {0x2001, 0xFFFF, false, 0x0000}, // only the 0x5555 style
        {0x8C37, 0x0FFF, true, 0x8C37},  // A29002(1)T
        {0x0D37, 0x0FFF, true, 0x0D37},  // A29002(1)B
        {0x2001, 0x0FFF, true, 0x0000},  // only the 0x555 style, a type with 15-bit commands
        {0xA137, 0x0FFF, true, 0x0000},  // A29001(1)T likewise
        {0x1234, 0x0FFF, true, 0x0000},  // no type of the driver
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.id << " lines " << c.commandLines);
        ScriptedChip socket;
        socket.idArea = {{0, static_cast<uint8_t>(c.id)}, {1, static_cast<uint8_t>(c.id >> 8)}};
        socket.commandLines = c.commandLines;
        socket.shortUnlock = c.shortUnlock;
        EXPECT_EQ(amd.ReadId(socket.Board()), c.expected);
    }
}

// The second ID read: reset, then the 0x555/0x2AA autoselect at A16-A19 = 0.
TEST_F(JedecFamily, AmdSecondIdReadUsesElevenBitAddresses)
{
    amd.ReadId(chip.Board());
    BusLines expected;
    expected.Out(0, 0x00).Data(0xF0).Unlock(0x90, 0x555, 0x2AA).Out(1, 0x00).Out(2, 0x00).In(4, 0xFF);
    expected.Out(1, 0x00).Out(2, 0x01).In(4, 0xFF).Out(0, 0x00).Data(0xF0);
    std::vector<std::string> lines = chip.Lines();
    ASSERT_GE(lines.size(), expected.lines.size());
    EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<long>(expected.lines.size()), lines.end()),
              expected.lines);
}

TEST_F(JedecFamily, ByteThatNeverReadsBackStopsThePageWithoutErrorText)
{
    chip.data = [&](uint32_t) {
        ++chip.seconds;
        return uint8_t{0x00};
    };
    std::vector<uint8_t> page(256, 0x5A);
    const char* before = error;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(amd.WritePage(chip.Board(), am29f010, page.data(), 0, error));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(error, before);
    EXPECT_EQ(chip.programmed.size(), 1u);
}
