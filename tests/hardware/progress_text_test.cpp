#include "hardware/ProgressText.h"

#include <gtest/gtest.h>

namespace {

// The time left follows the rate measured so far; amounts are counted in
// bytes or KB by the size of the whole.
TEST(ProgressText, EstimatesTheTimeLeftFromTheRateSoFar)
{
    struct Case {
        ProgressFigures figures;
        const char* expected;
    };
    const Case cases[] = {
        {{"Lesen", 0, 524288, 0}, "Lesen          0 % [....................]  0/512 KB  0:00, noch -:--"},
        {{"Lesen", 131072, 524288, 5000}, "Lesen         25 % [#####...............]  128/512 KB  0:05, noch 0:15"},
        {{"Schreiben", 524288, 524288, 47400},
         "Schreiben    100 % [####################]  512/512 KB  0:47, noch 0:00"},
        {{"Lesen", 16, 16, 1}, "Lesen        100 % [####################]  16/16 Bytes  0:00, noch 0:00"},
        {{"Lesen", 0, 0, 0}, "Lesen        100 % [####################]  0/0 Bytes  0:00, noch 0:00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProgressText(c.figures, 80), c.expected);
}

TEST(ProgressText, WaitShowsTheTypicalAndTheMaximumTime)
{
    struct Case {
        WaitFigures figures;
        const char* expected;
    };
    const Case cases[] = {
        {{"Löschen", 4000, 8000, 64000}, "Löschen        4 s [#.|.................] typisch 8 s, maximal 64 s"},
        {{"Löschen", 70000, 8000, 64000}, "Löschen       70 s [####################] typisch 8 s, maximal 64 s"},
        {{"Löschen", 10, 0, 10000}, "Löschen      0,1 s [....................] maximal 10 s"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WaitText(c.figures, 80), c.expected);
}

// A narrower terminal gets a shorter line, never one that reaches the margin,
// and a cut never splits a character.
TEST(ProgressText, FitsEveryWidth)
{
    for (int columns = 1; columns <= 90; ++columns) {
        SCOPED_TRACE(columns);
        std::string count = ProgressText({"Auf 0 setzen", 300000, 524288, 9000}, columns);
        std::string wait = WaitText({"Löschen", 7300, 8000, 64000}, columns);
        EXPECT_LT(TextColumns(count), columns);
        EXPECT_LT(TextColumns(wait), columns);
        EXPECT_NE(count.find("57 %") == std::string::npos, columns > 4);
        EXPECT_NE(wait.find("7,3 s") == std::string::npos, columns > 5);
        EXPECT_TRUE(wait.empty() || (static_cast<unsigned char>(wait.back()) & 0xC0) != 0xC0);
    }
}

} // namespace
