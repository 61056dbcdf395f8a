#include "sim/BusScript.h"
#include "sim/VirtualBoard.h"
#include "tests/fakes/RecordingPlatform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using sim::BusStep;

std::vector<std::string> RunScript(const std::string& script, Platform& platform)
{
    std::vector<BusStep> steps;
    std::string error;
    EXPECT_TRUE(sim::ParseBusScript(script, steps, error)) << error;
    std::vector<std::string> mismatches;
    sim::RunBusScript(steps, platform, mismatches);
    return mismatches;
}

TEST(BusScript, RecordedTraceReplaysWithTimesAndNotesLeftOut)
{
    RecordingPlatform platform;
    platform.reader = [](uint16_t port) -> uint8_t { return port == 0x1F0 ? 0x00 : 0xFF; };
    EXPECT_TRUE(RunScript("# DIP32: 12 V an Pin 1 und Pin 30 des 5-V-Bausteins AM29F040\n"
                          "     0.000 out 1f3 80\n"
                          "     2.000 in  1f0 00\n"
                          "     3.000 cli\n"
                          "     3.000 sleep 10\n"
                          " 10003.000 sti\n"
                          "\n"
                          "out 0x1F4 F0   # written by hand\n"
                          "in 1f4\n",
                          platform)
                    .empty());
    EXPECT_EQ(platform.Lines(), (std::vector<std::string>{"out 1f3 80", "in  1f0 00", "cli", "sleep 10", "sti",
                                                          "out 1f4 f0", "in  1f4 ff"}));
}

TEST(BusScript, ExpectedValuesAreCheckedUnderTheirMask)
{
    RecordingPlatform platform;
    platform.reader = [](uint16_t) -> uint8_t { return 0x80; };
    EXPECT_EQ(RunScript("in 1f4 80\n"
                        "in 1f4 00/7f\n"
                        "in 1f4 00/80\n"
                        "\n"
                        "in 1f4 ff\n"
                        "in 1f4 00/00\n",
                        platform),
              (std::vector<std::string>{"Zeile 3: in 1f4 liest 80, erwartet 00/80",
                                        "Zeile 5: in 1f4 liest 80, erwartet ff"}));
}

// A toggle bit is checked against the read before it on the same port.
TEST(BusScript, ReadsCompareWithThePreviousReadOfTheirPort)
{
    RecordingPlatform platform;
    uint8_t next = 0x00;
    platform.reader = [&next](uint16_t port) -> uint8_t { return port == 0x1F4 ? next ^= 0x40 : 0x12; };
    EXPECT_EQ(RunScript("in 1f4 ~\n"
                        "in 1f5 12\n"
                        "in 1f4 ~/40\n"
                        "in 1f4 =/bf\n"
                        "in 1f4 =/40\n"
                        "in 1f5 =\n"
                        "in 1f5 ~/01\n",
                        platform),
              (std::vector<std::string>{"Zeile 1: in 1f4 liest 40, erwartet ~ (kein Lesen zuvor)",
                                        "Zeile 5: in 1f4 liest 00, erwartet =/40 (zuvor 40)",
                                        "Zeile 7: in 1f5 liest 12, erwartet ~/01 (zuvor 12)"}));
}

TEST(BusScript, BadLineNamesItsNumberAndTheAcceptedForm)
{
    struct Case {
        const char* line;
        const char* problem;
    } cases[] = {
        {"outb 1f3 80", "unbekannter Befehl 'outb' (erlaubt: out PORT WERT, in PORT [ERWARTET|~|=[/MASKE]],"},
        {"out 1f3", "erwartet 'out PORT WERT'"},
        {"out 1f3 100", "erwartet 'out PORT WERT'"},
        {"out 10000 00", "erwartet 'out PORT WERT'"},
        {"in 1f4 0g", "erwartet 'in PORT [ERWARTET|~|=[/MASKE]]'"},
        {"in 1f4 ~~", "erwartet 'in PORT [ERWARTET|~|=[/MASKE]]'"},
        {"in 1f4 00/", "erwartet 'in PORT [ERWARTET|~|=[/MASKE]]'"},
        {"in 1f4 00 01", "erwartet 'in PORT [ERWARTET|~|=[/MASKE]]'"},
        {"sleep -1", "erwartet 'sleep MILLISEKUNDEN'"},
        {"sleep 0x10", "erwartet 'sleep MILLISEKUNDEN'"},
        {"cli now", "erwartet 'cli'"},
        {"12.000", nullptr},
    };
    for (const Case& c : cases) {
        std::vector<BusStep> steps;
        std::string error;
        bool parsed = sim::ParseBusScript(std::string("out 1f3 80\n\n") + c.line + "\nsti\n", steps, error);
        if (!c.problem) {
            EXPECT_TRUE(parsed) << c.line << ": " << error;
            continue;
        }
        EXPECT_FALSE(parsed) << c.line;
        EXPECT_EQ(error.rfind(std::string("Zeile 3: ") + c.problem, 0), 0u) << error;
    }
}

std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every script in tests/sim/scripts runs on the board file of its name
// without a mismatch.
TEST(BusScript, ScriptsMatchTheirBoards)
{
    int run = 0;
    for (const auto& entry : std::filesystem::directory_iterator(BRENNER_SOURCE_DIR "/tests/sim/scripts")) {
        if (entry.path().extension() != ".bus")
            continue;
        std::filesystem::path boardFile = entry.path();
        boardFile.replace_extension(".board");
        std::string error;
        auto board = sim::OpenVirtualBoard(boardFile.string(), error);
        ASSERT_TRUE(board) << error;
        EXPECT_EQ(RunScript(ReadText(entry.path()), *board), std::vector<std::string>()) << entry.path();
        ++run;
    }
    EXPECT_GT(run, 0);
}

} // namespace
