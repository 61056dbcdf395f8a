#include "chips/Jumpers.h"
#include "support/Diag.h"
#include "tests/chips/Drivers.h"
#include "tests/chips/ScriptedChip.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// Shows the jumpers with one line end waiting on standard input.
class Jumpers : public testing::Test {
protected:
    std::string Show(const BoardAccess& board, const FlashInfo& info)
    {
        std::FILE* input = std::tmpfile();
        std::fputs("\n", input);
        std::rewind(input);
        std::FILE* saved = stdin;
        stdin = input;
        testing::internal::CaptureStdout();
        ShowJumpers(board, info);
        std::string out = testing::internal::GetCapturedStdout();
        stdin = saved;
        std::fclose(input);
        return out;
    }

    const char* kPrompt = "weiter mit <enter>, abbrechen mit <ctrl><break>\n";
    const char* k12V = "Achtung!!! JP3 wird auf 12V gesetzt!!!"
                       "\n\rBitte überprüfen, ob sich kein 5V-FlashROM auf der anderen Fassung befindet.\r\r\n";
};

} // namespace

TEST_F(Jumpers, RevDDrawsOneLinePerJumperAndWarnsAbout12V)
{
    ScriptedChip chip;
    std::string out = Show(chip.Board(kRevD), Chip("I28F001", 0x9489));
    EXPECT_EQ(out, std::string("Jumper setzen:\n"
                               "JP1 | ##|  2-3\n"
                               "JP2 | ##|  2-3\n"
                               "JP3 | ##|  2-3\n"
                               "JP4 |## |  1-2\n") +
                       k12V + kPrompt);
}

TEST_F(Jumpers, RevEDrawsColumnsAndA5VChipSkipsTheSocketCheck)
{
    ScriptedChip chip;
    std::string out = Show(chip.Board(kRevE), Chip("AMD", 0x2001)); // "2211"
    EXPECT_EQ(out, std::string("Jumper setzen:\n"
                               " JP1     JP2     JP3     JP4    \n"
                               "|   |   |   |   |## |   |## |   \n"
                               "offen   offen    1-2     1-2    \n") +
                       kPrompt);
    EXPECT_TRUE(chip.events.empty());
}

TEST_F(Jumpers, FiveVoltChipInTheOtherSocketIsNamed)
{
    ScriptedChip chip(0x20000, kSocketPlcc32);
    chip.idArea = {{0, 0x01}, {1, 0x20}};
    BoardAccess board = chip.Board(kRevF);
    board.socket = kSocketDip32;
    debugLevel = 1;
    testing::internal::CaptureStderr();
    std::string out = Show(board, Chip("I28Fxxx", 0xB889)); // "1331"
    std::string err = testing::internal::GetCapturedStderr();
    debugLevel = 0;
    EXPECT_EQ(out, std::string("Jumper setzen:\n"
                               " JP1     JP2     JP3     JP4    \n"
                               "|## |   | ##|   | ##|   |## |   \n"
                               " 1-2     2-3     2-3     1-2    \n") +
                       k12V +
                       "In der PLCC32-Fassung befindet sich ein IC(AM29F010B),\n\rder für 12V nicht ausgelegt ist.\n\r"
                       "Dieser könnte eventuell beschädigt werden!\r\n" +
                       kPrompt);
    EXPECT_NE(err.find("t found(     AMD):2001:   AM29F010 Advanced Micro Devices\n"
                       "t found(   TMS29):2001:  AM29F010B Advanced Micro Devices\n"),
              std::string::npos);
}
