#include "tests/chips/BusLines.h"
#include "tests/chips/Drivers.h"
#include "tests/chips/ScriptedChip.h"
#include "tests/sim/ModelBoard.h"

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
    const char* error = "";
    std::string out;
};

// Erases poll for seconds of board time: slow port accesses keep the polls,
// and the host time they cost, few.
const std::string kSlowBus = "io_ns = 20000\n";

// Erases the chip on the current board; out gets what the erase printed,
// without the watch's progress dots.
bool EraseOnModel(uint16_t id, const char*& error, std::string& out)
{
    testing::internal::CaptureStdout();
    bool erased = Driver("I28F001")->EraseChip(ModelBoard::Access(), Chip("I28F001", id), error);
    out = testing::internal::GetCapturedStdout();
    out.erase(std::remove(out.begin(), out.end(), '.'), out.end());
    return erased;
}

} // namespace

// Every command sets A17; Clear Status goes before each program cycle and
// each block erase, so error bits of an earlier run cannot fail them.
TEST_F(BootBlock, CommandSequencesOnTheBus)
{
    chip.data = [](uint32_t) { return uint8_t{0x80}; };
    std::vector<uint8_t> data(128, 0xFF);
    data[0] = 0x12;
    i28.Reset(chip.Board());
    i28.EnterIdMode(chip.Board());
    i28.LeaveIdMode(chip.Board());
    EXPECT_TRUE(i28.WriteBlock(chip.Board(), top, data.data(), 0x1000, error));
    EXPECT_TRUE(Erase(top));
    BusLines expected = BusLines()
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
                            .ChipWrite(0x21000, 0x50)
                            .Cli()
                            .Data(0x40)
                            .Data(0x12)
                            .Sti()
                            .Data(0x70)
                            .In(4, 0x80);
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

    FlashInfo other;
    other.id = 0x1234;
    other.size = 1024;
    chip.events.clear();
    EXPECT_TRUE(i28.WriteBlock(chip.Board(), other, data.data(), 0x1000, error));
    EXPECT_EQ(chip.Lines()[2], "out 1f0 00"); // no A17 for an unknown type

    // A third row of the driver: its columns, not its ID, give the A17
    // offset and the block map.
    FlashInfo third{static_cast<const CatalogueRow&>(top), {}};
    third.id = 0x1234;
    chip.events.clear();
    EXPECT_TRUE(i28.WriteBlock(chip.Board(), third, data.data(), 0x1000, error));
    EXPECT_EQ(chip.Lines()[2], "out 1f0 02");
    EXPECT_TRUE(Erase(third));
    EXPECT_NE(out.find("BootBlock(0x1e000-0x1ffff) gelöscht"), std::string::npos) << out;
}

// Both layouts on the chip model, which erases only the block at the
// address it is given: every block must be erased at its own address.
TEST(BootBlockOnModel, EraseEmptiesEveryBlockAndNamesItsRange)
{
    const char* topBlocks = "MainBlock(0x00000-0x1bfff) gelöscht\n"
                            "Par1Block(0x1c000-0x1cfff) gelöscht\n"
                            "Par2Block(0x1d000-0x1dfff) gelöscht\n"
                            "BootBlock(0x1e000-0x1ffff) gelöscht\n";
    struct Case {
        const char* board;
        uint16_t id;
        const char* out;
    };
    const Case cases[] = {
        {"dip32 = 28F001BX-T\n", 0x9489, topBlocks},
        {"dip32 = 28F001BX-T\ndip32.status = 0x98\n", 0x9489, topBlocks}, // error bits of an earlier run
        {"dip32 = 28F001BX-B\n", 0x9589,
         "MainBlock(0x04000-0x1ffff) gelöscht\n"
         "Par1Block(0x03000-0x03fff) gelöscht\n"
         "Par2Block(0x02000-0x02fff) gelöscht\n"
         "BootBlock(0x00000-0x01fff) gelöscht\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.board);
        ModelBoard board(kSlowBus + c.board);
        std::fill(board.Bytes().begin(), board.Bytes().end(), 0x00);
        const char* error = "";
        std::string out;
        EXPECT_TRUE(EraseOnModel(c.id, error, out)) << error;
        EXPECT_EQ(out, c.out);
        EXPECT_EQ(std::count(board.Bytes().begin(), board.Bytes().end(), 0xFF), 0x20000);
    }
}

// A boot block locked by RP# at logic level (JP1 on A17), no 12 V on Vpp
// (JP3 at 5 V), or a chip that never finishes: the erase stops at the
// failing block and leaves the blocks after it as they were.
TEST(BootBlockOnModel, EraseStopsAtTheBlockTheChipRefuses)
{
    struct Case {
        const char* board;
        const char* error;
        size_t erasedBlocks;
    };
    const Case cases[] = {
        {"jumpers = 13313\n", "Bootblock Schreibschutz (JP1 überprüfen!)", 3},
        {"jumpers = 33113\n", "keine 12V Programmierspannung", 0},
        {"dip32.fault = erase-timeout\n", "Timeout", 0},
    };
    const uint32_t blockEnds[] = {0x1C000, 0x1D000, 0x1E000, 0x20000};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.board);
        ModelBoard board(kSlowBus + "dip32 = 28F001BX-T\n" + c.board);
        std::fill(board.Bytes().begin(), board.Bytes().end(), 0x00);
        const char* error = "";
        std::string out;
        EXPECT_FALSE(EraseOnModel(0x9489, error, out));
        EXPECT_STREQ(error, c.error);
        EXPECT_EQ(static_cast<size_t>(std::count(out.begin(), out.end(), '\n')), c.erasedBlocks);
        uint32_t erasedEnd = c.erasedBlocks == 0 ? 0 : blockEnds[c.erasedBlocks - 1];
        EXPECT_EQ(std::count(board.Bytes().begin(), board.Bytes().end(), 0xFF), erasedEnd);
    }
}

// A status the real chip does not give after a main block erase is still
// reported, and stops the erase there.
TEST_F(BootBlock, UnknownEraseStatusFailsTheBlock)
{
    chip.data = [](uint32_t) { return uint8_t{0xA0}; };
    EXPECT_FALSE(Erase(top));
    EXPECT_STREQ(error, "unbekannter Fehler");
    EXPECT_EQ(out, "");
    EXPECT_EQ(Count(chip.Lines(), "out 1f4 20"), 1u);
}

TEST_F(BootBlock, ErasedBytesCostNoBusCycle)
{
    std::vector<uint8_t> data(128, 0xFF);
    EXPECT_TRUE(i28.WriteBlock(chip.Board(), top, data.data(), 0x100, error));
    EXPECT_TRUE(chip.events.empty());
}

// The model programs what the block holds, skipping the erased bytes; a
// locked boot block or missing 12 V stops the block at the first byte it
// refuses and leaves the rest unprogrammed, while the main block of a
// chip with the boot block locked still takes its bytes.
TEST(BootBlockOnModel, WriteBlockProgramsTheChipOrStopsWhereItIsRefused)
{
    struct Case {
        const char* board;
        uint32_t address;
        const char* error;
    };
    const Case cases[] = {
        {"", 0x1E000, ""},
        {"dip32.status = 0x98\n", 0x1000, ""}, // error bits of an earlier run
        {"jumpers = 13313\n", 0x1000, ""},
        {"jumpers = 13313\n", 0x1E000, "Bootblock Schreibschutz (JP1 überprüfen!)"},
        {"jumpers = 33113\n", 0x1000, "keine 12V Programmierspannung"},
    };
    std::vector<uint8_t> data(128);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = i % 3 == 0 ? 0xFF : static_cast<uint8_t>(i);
    data[0] = 0x5A;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.board) + std::to_string(c.address));
        ModelBoard board(std::string("dip32 = 28F001BX-T\n") + c.board);
        const char* error = "";
        bool written =
            Driver("I28F001")->WriteBlock(ModelBoard::Access(), Chip("I28F001", 0x9489), data.data(), c.address, error);
        EXPECT_EQ(written, *c.error == '\0');
        EXPECT_STREQ(error, c.error);
        std::vector<uint8_t> held(board.Bytes().begin() + c.address, board.Bytes().begin() + c.address + 128);
        EXPECT_EQ(held, written ? data : std::vector<uint8_t>(128, 0xFF));
    }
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
