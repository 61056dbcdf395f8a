// A boot-block write that the chip refuses ends with status 7 and the
// family's own message naming the first page not written, never with a
// comparison of whatever the chip shows instead of its array.
#include "BoardRun.h"

namespace {

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

struct RefusedWrite {
    const char* name;
    const char* board; // what is wrong on the board
    std::string message;
    size_t firstKept; // the chip keeps its erased state from here on
};

void PrintTo(const RefusedWrite& c, std::ostream* os) { *os << c.name; }

class BootBlockWrite : public BoardRun, public testing::WithParamInterface<RefusedWrite> {};

TEST_P(BootBlockWrite, NamesTheCauseAndTheFirstPageNotWritten)
{
    const RefusedWrite& c = GetParam();
    const std::string erased(131072, '\xff');
    const std::string image = Pattern(131072, 4);
    dir.Write("chip.bin", erased);
    dir.Write("image.bin", image);
    Board(std::string("port = 0\ndip32 = 28F001BX-T\ndip32.image = chip.bin\n") + c.board + "\n");

    RunResult r = Run(OnBoard({"-f_write", "image.bin"}), "\n");
    EXPECT_EQ(r.status, 7);
    EXPECT_TRUE(Contains(r.out, "Es ist ein Fehler aufgetreten: " + c.message + "\n")) << r.out;
    EXPECT_FALSE(Contains(r.out, "Unterschied")) << r.out;
    EXPECT_FALSE(Contains(r.out, "identisch")) << r.out;
    std::string chip = dir.Read("chip.bin");
    EXPECT_EQ(chip.substr(0, c.firstKept), image.substr(0, c.firstKept));
    EXPECT_EQ(chip.substr(c.firstKept), erased.substr(c.firstKept));
}

INSTANTIATE_TEST_SUITE_P(
    Failures, BootBlockWrite,
    testing::Values(
        RefusedWrite{"no_12V", "jumpers = 33113",
                     "keine 12V Programmierspannung (erste nicht geschriebene Seite 0x00000, insgesamt 512)", 0},
        RefusedWrite{"jp1_on_a17", "jumpers = 13313",
                     "Bootblock Schreibschutz (JP1 überprüfen!) (erste nicht geschriebene Seite 0x1e000, insgesamt 32)",
                     0x1E000},
        RefusedWrite{"program_timeout", "jumpers = 33313\ndip32.fault = program-timeout",
                     "Timeout (erste nicht geschriebene Seite 0x00000, insgesamt 512)", 0}));

} // namespace
