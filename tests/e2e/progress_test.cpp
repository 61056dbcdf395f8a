// The progress line on a terminal, and the output of the actions to a pipe,
// which the line must leave as it was.
#include "BoardRun.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>

namespace {

class ProgressRun : public BoardRun {
protected:
    void SetUp() override
    {
        dir.Write("data.bin", Pattern(131072, 9));
        dir.Write("eprom.bin", Pattern(65536, 4));
    }

    // The flash chip holds the data; the EPROM board is used for -e_read.
    void FlashBoard() { Board("port = 0\ndip32 = AM29F010\ndip32.image = chip.bin\n"); }
    void EpromBoard() { Board("port = 0\ndip32 = M27C512\ndip32.image = eprom.bin\n"); }
};

const std::string kFound = "found(   TMS29):2001:  AM29F010B Advanced Micro Devices\n";
const std::string kJumpers = "Jumper setzen:\n JP1     JP2     JP3     JP4    \n|   |   |   |   |## |   |## |   \n"
                             "offen   offen    1-2     1-2    \nweiter mit <enter>, abbrechen mit <ctrl><break>\n";

// One line per step from first to last, each printed with format.
std::string PageLines(const char* format, uint32_t first, uint32_t last, uint32_t step)
{
    std::string lines;
    for (uint32_t address = first; address <= last; address += step) {
        char line[64];
        std::snprintf(line, sizeof line, format, address, address + step - 1);
        lines += line;
    }
    return lines;
}

int Columns(const std::string& text)
{
    int columns = 0;
    for (char c : text)
        columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return columns;
}

// The pieces of output between carriage returns and line ends.
std::vector<std::string> Segments(const std::string& out)
{
    std::vector<std::string> segments(1);
    for (char c : out) {
        if (c == '\r' || c == '\n')
            segments.emplace_back();
        else
            segments.back() += c;
    }
    return segments;
}

// Standard output to a pipe carries exactly the actions' own lines: page
// lines, erase dots and all.
TEST_F(ProgressRun, PipeGetsTheActionsOwnOutputByteForByte)
{
    struct Case {
        std::vector<std::string> args;
        bool eprom;
        std::string expected;
    };
    const Case cases[] = {
        {{"-f_write", "data.bin"},
         false,
         kFound + kJumpers + "Rom beschreiben <-  'data.bin'\n" + PageLines("Page: %08x\r", 0, 0x1FF00, 0x100) +
             "Rom vergleichen <-> 'data.bin'\nidentisch\n"},
        {{"-f_read", "back.bin"},
         false,
         kFound + "Rom auslesen    ->  'back.bin'\n" + PageLines("Page: %08x\r", 0, 0x1F000, 0x1000) +
             "\nDauer: 4 Sekunden\n"},
        {{"-f_verify", "data.bin"}, false, kFound + "Rom vergleichen <-> 'data.bin'\nidentisch\n"},
        {{"-f_erase"},
         false,
         kFound + "Chip wird gelöscht...\n" + kJumpers + "Setze alle Bytes auf 0...\n" +
             PageLines("\rPage: %08x", 0, 0x1FF00, 0x100) +
             "        ...OK\nLösche FlashROM       ...Wartezeit typisch 8 Sekunden, maximal 64\n"
             ".......kontrolliere...OK\n"},
        {{"-e_read", "e.bin", "-e_size", "64"},
         true,
         "\n Hinweis: auf die richtige Größe des EPROM's achten, da sonst\n"
         "         eventuell falsche Daten ausgelesen werden können.\nRom auslesen -> 'e.bin'\n" +
             PageLines("Page: %08x - %08x\r", 0, 0xFF00, 0x100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        c.eprom ? EpromBoard() : FlashBoard();
        RunResult r = Run(OnBoard(c.args), "\n");
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, kBanner + c.expected);
        EXPECT_EQ(r.err, "");
    }
    EXPECT_EQ(dir.Read("back.bin"), dir.Read("data.bin"));
    EXPECT_EQ(dir.Read("e.bin"), dir.Read("eprom.bin"));
}

// Each action draws its line from the first to the last state, fitted to the
// terminal; the switch and the debug traces turn it off, =1 forces it.
TEST_F(ProgressRun, TerminalShowsEachActionOnOneLineOverwrittenInPlace)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;
        bool eprom;
        std::vector<std::string> env;
        unsigned short columns;
        std::vector<std::string> shown;  // pieces of the output, in this order
        std::vector<std::string> absent; // what must not appear
        bool traces = false;             // debug traces share the terminal's lines
    };
    const std::string full = " [####################]  128/128 KB  0:";
    const Case cases[] = {
        {"write and compare",
         {"-f_write", "data.bin"},
         false,
         {},
         80,
         {"'data.bin'\n\rSchreiben      0 % [....................]  0/128 KB  0:00, noch -:--",
          "\rSchreiben    100 %" + full, "\nRom vergleichen <-> 'data.bin'\n\rVergleichen    0 %",
          "\rVergleichen  100 %" + full, "\nidentisch\n"},
         {"Page: "}},
        {"read", {"-f_read", "back.bin"}, false, {}, 80, {"\rLesen        100 %" + full, "\nDauer: "}, {"Page: "}},
        {"verify", {"-f_verify", "data.bin"}, false, {}, 80, {"\rVergleichen  100 %" + full}, {"Page: "}},
        {"erase",
         {"-f_erase"},
         false,
         {},
         80,
         {"Setze alle Bytes auf 0...\n\rAuf 0 setzen   0 %", "\rAuf 0 setzen 100 %" + full, "\n        ...OK\n",
          "maximal 64\n\rLöschen        0 s [..|.................] typisch 8 s, maximal 64 s",
          "\rLöschen        8 s [##|.................] typisch 8 s, maximal 64 s", "\nkontrolliere...\n\rKontrolle",
          "\rKontrolle    100 %" + full, "\nOK\n"},
         {"Page: ", "64\n."}},
        {"EPROM read",
         {"-e_read", "e.bin", "-e_size", "64"},
         true,
         {},
         80,
         {"\rEPROM lesen  100 % [####################]  64/64 KB  0:"},
         {"Page: "}},
        {"narrow", {"-f_read", "back.bin"}, false, {}, 30, {"\rLesen        100 %  noch 0:00"}, {"Page: "}},
        {"very narrow", {"-f_erase"}, false, {}, 12, {"\r100 %\n", "\r8 s/64 s", "\r100 %\nOK\n"}, {"Page: "}},
        {"switched off", {"-f_read", "back.bin"}, false, {"BRENNER_PROGRESS=0"}, 80, {"Page: 0001f000\r"}, {"Lesen "}},
        {"debug traces",
         {"-f_read", "back.bin", "-len", "16", "-debug", "0"},
         false,
         {},
         80,
         {"Page: 00000000\r"},
         {"Lesen "}},
        {"forced with debug traces",
         {"-f_read", "back.bin", "-len", "16", "-debug", "0"},
         false,
         {"BRENNER_PROGRESS=1"},
         80,
         {"\rLesen        100 % [####################]  16/16 Bytes"},
         {"Page: "},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.eprom ? EpromBoard() : FlashBoard();
        RunOptions options = Options(OnBoard(c.args), "\n");
        options.env.insert(options.env.end(), c.env.begin(), c.env.end());
        options.env.push_back("NO_COLOR=1");
        options.columns = c.columns;
        RunResult r = RunOnTerminal(options);
        EXPECT_EQ(r.status, 0);
        size_t at = 0;
        for (const std::string& piece : c.shown) {
            size_t found = r.out.find(piece, at);
            EXPECT_NE(found, std::string::npos) << "missing: " << piece << "\n" << r.out.substr(at, 600);
            at = found == std::string::npos ? at : found + piece.size();
        }
        for (const std::string& piece : c.absent)
            EXPECT_EQ(r.out.find(piece), std::string::npos) << piece;
        // No drawn line reaches the margin, so none wraps.
        for (const std::string& segment : Segments(r.out)) {
            bool drawn = segment.find(" %") != std::string::npos || segment.find(" s/") != std::string::npos;
            if (drawn && !c.traces) {
                EXPECT_LT(Columns(segment), c.columns) << segment;
            }
        }
        EXPECT_EQ(r.out.back(), '\n');
    }
}

// A redraw per row would be 8192 of them: the line is drawn a few times a
// second at most, and always in its first and its last state.
TEST_F(ProgressRun, RedrawsAFewTimesASecondAtMost)
{
    FlashBoard();
    RunOptions options = Options(OnBoard({"-f_read", "back.bin"}));
    options.columns = 80;
    auto began = std::chrono::steady_clock::now();
    RunResult r = RunOnTerminal(options);
    auto tookMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began).count();
    EXPECT_EQ(r.status, 0);
    size_t draws = 0;
    for (size_t at = 0; (at = r.out.find("\rLesen", at)) != std::string::npos; ++at)
        ++draws;
    EXPECT_GE(draws, 2u);
    EXPECT_LE(draws, 2u + static_cast<size_t>(tookMs / 200));
    EXPECT_NE(r.out.find("\rLesen          0 %"), std::string::npos);
    EXPECT_NE(r.out.find("\rLesen        100 %"), std::string::npos);
}

// Ctrl+C while the line is drawn: the shell's prompt comes on a line of its
// own. The output goes to a FIFO that nobody drains, so the read is still
// running when the signal comes.
TEST_F(ProgressRun, InterruptedRunLeavesTheCursorOnAFreshLine)
{
    FlashBoard();
    std::string fifo = dir.File("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    RunOptions options = Options(OnBoard({"-f_read", "fifo"}));
    options.columns = 80;
    RunResult r = RunOnTerminal(options, "\rLesen", SIGINT);
    close(reader);
    EXPECT_EQ(r.status, 128 + SIGINT);
    size_t line = r.out.rfind("\rLesen");
    ASSERT_NE(line, std::string::npos) << r.out;
    EXPECT_EQ(r.out.find('\n', line), r.out.size() - 1) << r.out.substr(line);
}

} // namespace
