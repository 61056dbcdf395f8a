// Ordinary mistakes end to end on the virtual board: an image that does not
// fit, cannot be read or needs an erase first, numbers in hexadecimal, the
// last row of a comparison, the exit statuses of runs without the board, the
// terminal output and an empty socket.
#include "BoardRun.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>

namespace {

constexpr size_t k128K = 131072;
constexpr size_t k256K = 262144;

const std::string kJumperPrompt = "weiter mit <enter>, abbrechen mit <ctrl><break>\n";

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class SafeFlash : public BoardRun {
protected:
    // A chip of that part whose contents live in chip.bin.
    void Chip(const std::string& part, const std::string& contents)
    {
        dir.Write("chip.bin", contents);
        Board("port = 0\ndip32 = " + part + "\ndip32.image = chip.bin\n");
    }
};

struct TooLarge {
    const char* name;
    std::vector<std::string> action;
    size_t fileBytes;
    int status;
    std::string message; // empty: the run goes on and succeeds
};

void PrintTo(const TooLarge& c, std::ostream* os) { *os << c.name; }

class ImageLargerThanTheChip : public SafeFlash, public testing::WithParamInterface<TooLarge> {};

// Without -len a file larger than the chip is refused before the jumper
// prompt, and the chip keeps what it held; with -len the user chose the range.
TEST_P(ImageLargerThanTheChip, IsRefusedUnlessLenChoosesTheRange)
{
    const TooLarge& c = GetParam();
    std::string erased(k128K, '\xff');
    Chip("AM29F010", erased);
    dir.Write("bios.bin", Pattern(c.fileBytes, 5));
    std::vector<std::string> action = c.action;
    action.insert(action.begin() + 1, "bios.bin");
    RunResult r = Run(OnBoard(action), "\n");
    EXPECT_EQ(r.status, c.status);
    if (c.message.empty()) {
        EXPECT_TRUE(Contains(r.out, "identisch\n")) << r.out;
        return;
    }
    EXPECT_TRUE(Contains(r.out, c.message)) << r.out;
    EXPECT_FALSE(Contains(r.out, "Jumper setzen")) << r.out;
    EXPECT_FALSE(Contains(r.out, "identisch")) << r.out;
    EXPECT_EQ(dir.Read("chip.bin"), erased);
}

INSTANTIATE_TEST_SUITE_P(
    SafeFlash, ImageLargerThanTheChip,
    testing::Values(
        TooLarge{"write",
                 {"-f_write"},
                 k256K,
                 7,
                 "Datei zu groß: 'bios.bin' hat 262144 Bytes, der Chip 131072 Bytes (ab Adresse 0x00000: 131072 "
                 "Bytes).\nMit -len lässt sich ein Teil der Datei wählen.\n"},
        TooLarge{"verify", {"-f_verify"}, k256K, 7, "Datei zu groß: 'bios.bin' hat 262144 Bytes"},
        TooLarge{"write_from_adr",
                 {"-f_write", "-adr", "256"},
                 k128K,
                 7,
                 "Datei zu groß: 'bios.bin' hat 131072 Bytes, der Chip 131072 Bytes (ab Adresse 0x00100: 130816 "
                 "Bytes)."},
        TooLarge{"write_with_len", {"-f_write", "-len", "131072"}, k256K, 0, ""},
        TooLarge{"verify_with_len",
                 {"-f_verify", "-len", "4096"},
                 k256K,
                 7,
                 "Unterschied festgestellt adr=0x00000000 rom=0xff"}),
    [](const testing::TestParamInfo<TooLarge>& info) { return std::string(info.param.name); });

// A file that leaves part of the chip as it was says so on standard error and
// is written as before; a file that fills the chip says nothing.
TEST_F(SafeFlash, ImageSmallerThanTheChipNamesWhatIsProgrammedAndWhatStays)
{
    struct Case {
        std::vector<std::string> where;
        size_t fileBytes;
        size_t start;
        std::string note;
    };
    const Case cases[] = {
        {{}, k128K, 0, "Hinweis: programmiert wird 0x00000-0x1ffff, unverändert bleibt 0x20000-0x3ffff.\n"},
        {{"-adr", "0x10000"},
         65536,
         0x10000,
         "Hinweis: programmiert wird 0x10000-0x1ffff, unverändert bleibt 0x00000-0x0ffff und 0x20000-0x3ffff.\n"},
        {{"-adr", "0x20000"},
         k128K,
         0x20000,
         "Hinweis: programmiert wird 0x20000-0x3ffff, unverändert bleibt 0x00000-0x1ffff.\n"},
        {{}, k256K, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        std::string chip(k256K, '\xff');
        Chip("AM29F002(N)T", chip);
        std::string data = Pattern(c.fileBytes, 11);
        dir.Write("half.bin", data);
        std::vector<std::string> action = {"-f_write", "half.bin"};
        action.insert(action.end(), c.where.begin(), c.where.end());
        RunResult r = Run(OnBoard(action), "\n");
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, c.note);
        EXPECT_TRUE(Contains(r.out, "identisch\n"));
        chip.replace(c.start, data.size(), data);
        EXPECT_EQ(dir.Read("chip.bin"), chip);
    }
}

// A folder, a file that fails while being read, or a pipe that the write
// would read a second time is no empty image.
TEST_F(SafeFlash, UnreadableImageIsReportedAndWritesNothing)
{
    std::filesystem::create_directory(dir.File("folder"));
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    ASSERT_EQ(write(pipeEnds[1], "\x12\x34", 2), 2);
    close(pipeEnds[1]);
    const std::string piped = "/dev/fd/" + std::to_string(pipeEnds[0]);
    const std::string pipeMessage =
        "Fehler beim Lesen der Datei '" + piped + "' (eine Pipe lässt sich nur einmal lesen)\n";
    struct Case {
        const char* action;
        const char* file;
        const char* message;
    };
    const Case cases[] = {
        {"-f_write", "folder", "Fehler beim Öffnen der Datei 'folder'\n"},
        {"-f_verify", "folder", "Fehler beim Öffnen der Datei 'folder'\n"},
        {"-f_read", "folder", "Fehler beim Öffnen der Datei 'folder'\n"},
        {"-f_write", "/proc/self/mem", "Fehler beim Lesen der Datei '/proc/self/mem'\n"},
        {"-f_verify", "/proc/self/mem", "Fehler beim Lesen der Datei '/proc/self/mem'\n"},
        {"-f_write", piped.c_str(), pipeMessage.c_str()},
    };
    std::string chip = Pattern(k128K, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.action) + " " + c.file);
        Chip("AM29F010", chip);
        RunResult r = Run(OnBoard({c.action, c.file}), "\n");
        EXPECT_EQ(r.status, 7);
        EXPECT_TRUE(Contains(r.out, c.message)) << r.out;
        EXPECT_FALSE(Contains(r.out, "identisch")) << r.out;
        EXPECT_FALSE(Contains(r.out, "Jumper setzen")) << r.out;
        EXPECT_EQ(dir.Read("chip.bin"), chip);
    }
    close(pipeEnds[0]);
}

TEST_F(SafeFlash, FolderNamedLikeTheConfigurationFileIsNoConfigurationFile)
{
    std::filesystem::create_directory(dir.File("brenner.rc"));
    std::filesystem::create_directory(dir.File("eigene.rc"));
    Board("port = none\n");
    RunResult found = Run({"-f_idlist"});
    EXPECT_EQ(found.status, 0);
    EXPECT_EQ(found.err, "");
    RunResult named = Run({"-f_idlist", "-rc", "eigene.rc"});
    EXPECT_EQ(named.status, 0);
    EXPECT_EQ(named.err, "Option -rc gesetzt, Datei nicht geöffnet werden: eigene.rc\n");
}

struct NotErased {
    const char* part;
    size_t size;
    int status;
    std::string message; // empty: written and compared
};

void PrintTo(const NotErased& c, std::ostream* os) { *os << c.part; }

class ChipNotErased : public SafeFlash, public testing::WithParamInterface<NotErased> {};

// The families that program only zeros are read first; a page-write chip
// rewrites whole pages and needs no erase.
TEST_P(ChipNotErased, IsRefusedBeforeTheJumperPromptWhereABitWouldHaveToTurnBackToOne)
{
    const NotErased& c = GetParam();
    std::string chip(c.size, '\x0f');
    Chip(c.part, chip);
    std::string data(0x2000, '\x0f');
    data[0x1233] = '\xf5';
    dir.Write("new.bin", data);
    RunResult r = Run(OnBoard({"-f_write", "new.bin"}), "\n");
    EXPECT_EQ(r.status, c.status);
    if (c.message.empty()) {
        EXPECT_TRUE(Contains(r.out, "identisch\n"));
        return;
    }
    EXPECT_TRUE(Contains(r.out, c.message)) << r.out;
    EXPECT_FALSE(Contains(r.out, kJumperPrompt));
    EXPECT_EQ(dir.Read("chip.bin"), chip);
}

INSTANTIATE_TEST_SUITE_P(
    SafeFlash, ChipNotErased,
    testing::Values(
        NotErased{"AM29F010", k128K, 7,
                  "Chip nicht gelöscht: adr=0x00001233 rom=0x0f datei=0xf5 braucht ein Bit von 0 auf "
                  "1.\nBitte zuerst mit -f_erase löschen oder mit -f_update schreiben; es wurde nichts geschrieben.\n"},
        NotErased{"28F001BX-T", k128K, 7, "Chip nicht gelöscht: adr=0x00001233"},
        NotErased{"28F010", k128K, 7, "Chip nicht gelöscht: adr=0x00001233"},
        NotErased{"EN29F002(N)T", k256K, 7, "Chip nicht gelöscht: adr=0x00001233"},
        NotErased{"AT29C010A", k128K, 0, ""}),
    [](const testing::TestParamInfo<NotErased>& info) { return std::to_string(info.index); });

// Bits that only go from 1 to 0 need no erase.
TEST_F(SafeFlash, ProgrammingOnlyZerosOverDataNeedsNoErase)
{
    std::string chip = Pattern(k128K, 4);
    Chip("AM29F010", chip);
    std::string data = chip.substr(0, 4096);
    for (char& byte : data)
        byte = static_cast<char>(byte & 0x3C);
    dir.Write("less.bin", data);
    RunResult r = Run(OnBoard({"-f_write", "less.bin"}), "\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(Contains(r.out, "identisch\n"));
    EXPECT_EQ(dir.Read("chip.bin"), data + chip.substr(4096));
}

// -adr and -len take hexadecimal with 0x, on the command line and in the
// configuration file; a leading 0 stays decimal.
TEST_F(SafeFlash, AddressInHexadecimalProgramsThatPlace)
{
    struct Case {
        std::vector<std::string> options;
        std::string rcFile;
        size_t start;
    };
    const Case cases[] = {
        {{"-adr", "0x1e000"}, "", 0x1E000},
        {{"-adr", "0X1E000", "-len", "0x100"}, "", 0x1E000},
        {{"-adr", "0100"}, "", 100},
        {{}, "adr = 0x1e000\n", 0x1E000},
    };
    std::string data = Pattern(256, 8);
    dir.Write("boot.bin", data);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        dir.Write("brenner.rc", c.rcFile);
        std::string chip(k128K, '\xff');
        Chip("AM29F010", chip);
        std::vector<std::string> action = {"-f_write", "boot.bin"};
        action.insert(action.end(), c.options.begin(), c.options.end());
        RunResult r = Run(OnBoard(action), "\n");
        EXPECT_EQ(r.status, 0);
        chip.replace(c.start, data.size(), data);
        EXPECT_EQ(dir.Read("chip.bin"), chip);
    }
}

// Start not on a row boundary, a file longer than the range that ends at the
// chip's last byte: the last row of the comparison stops there.
TEST_F(SafeFlash, ComparisonNeverRunsPastTheEndOfTheChip)
{
    dir.Write("tail.bin", Pattern(16, 6));
    for (const char* action : {"-f_write", "-f_verify"}) {
        SCOPED_TRACE(action);
        std::string chip(k128K, '\xff');
        if (std::string(action) == "-f_verify")
            chip.replace(k128K - 8, 8, Pattern(8, 6));
        Chip("AM29F010", chip);
        RunResult r = Run(OnBoard({action, "tail.bin", "-adr", "0x1fff8", "-len", "8"}), "\n");
        EXPECT_EQ(r.status, 0);
        EXPECT_TRUE(Contains(r.out, "Rom vergleichen <-> 'tail.bin'\nidentisch\n")) << r.out;
        EXPECT_EQ(dir.Read("chip.bin").substr(k128K - 8), Pattern(8, 6));
    }
}

// A run that never needs the board works whatever the board file says; the
// board's message and status 8 come with the first access to it.
TEST_F(SafeFlash, RunsWithoutTheBoardDoNotOpenIt)
{
    struct Case {
        std::vector<std::string> args;
        int status;
    };
    const Case cases[] = {
        {{"-help"}, 0},
        {{"-version"}, 0},
        {{"-f_idlist"}, 0},
        {{"-f_id", "-port"}, 1},
        {{"-f_id", "-adr", "1x"}, 1},
        {{"-f_id", "-port", "0", "-socket", "DIP32"}, 8},
    };
    for (const char* board : {"port = 0\nspeed = fast\n", "port = 0\ndip32 = AM29F010\n"}) {
        Board(board);
        bool bad = Contains(board, "speed");
        // A second run that holds the board file keeps it in use.
        int holder = open(dir.File("test.board").c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(holder, 0);
        if (!bad) {
            ASSERT_EQ(flock(holder, LOCK_EX | LOCK_NB), 0);
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(c.args.front() + (bad ? " bad board" : " board in use"));
            RunResult r = Run(c.args);
            EXPECT_EQ(r.status, c.status);
            EXPECT_EQ(Contains(r.err, "test.board"), c.status == 8) << r.err;
        }
        close(holder);
    }
}

// On a terminal the last line is ended and a message after a progress line
// starts on a line of its own; a pipe gets the bytes as before.
TEST_F(SafeFlash, TerminalGetsWholeLines)
{
    const std::string fullDisk = "Fehler beim Schreiben der Datei '/dev/full'\n\nDauer: ";
    struct Case {
        const char* part;
        std::vector<std::string> args;
        std::string pipe;     // how the output ends on a pipe
        std::string terminal; // and on a terminal
    };
    const Case cases[] = {
        {"AM29F040B", {"-f_id"}, "AM29F040 Advanced Micro Devices", "AM29F040 Advanced Micro Devices\n"},
        {"M27C512",
         {"-e_read", "e.bin", "-e_size", "64"},
         "Page: 0000ff00 - 0000ffff\r",
         "Page: 0000ff00 - 0000ffff\r\n"},
        {"AT29C512", {"-f_read", "/dev/full"}, "\r" + fullDisk, "\r\n" + fullDisk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        Board(std::string("port = 0\ndip32 = ") + c.part + "\n");
        RunOptions options = Options(OnBoard(c.args));
        // The actions' own page lines, not the progress display.
        options.env.insert(options.env.end(), {"NO_COLOR=1", "BRENNER_PROGRESS=0"});
        RunResult pipe = RunBrenner(options);
        RunResult terminal = RunOnTerminal(options);
        EXPECT_EQ(pipe.status, terminal.status);
        // The duration in seconds after "Dauer: " is left out.
        auto endsWith = [](std::string out, const std::string& end) {
            size_t duration = out.rfind("Dauer: ");
            if (duration != std::string::npos)
                out.resize(duration + 7);
            return out.size() >= end.size() && out.compare(out.size() - end.size(), end.size(), end) == 0;
        };
        EXPECT_TRUE(endsWith(pipe.out, c.pipe)) << pipe.out.substr(pipe.out.size() > 200 ? pipe.out.size() - 200 : 0);
        EXPECT_TRUE(endsWith(terminal.out, c.terminal))
            << terminal.out.substr(terminal.out.size() > 200 ? terminal.out.size() - 200 : 0);
    }
}

// Standard output is flushed before every debug line, so one log of both
// streams shows them in the order they were written.
TEST_F(SafeFlash, OneLogOfBothStreamsKeepsTheirOrder)
{
    Board("port = 0\ndip32 = AM29F010\n");
    RunOptions options = Options({"-f_id", "-port", "0", "-socket", "DIP32", "-debug", "0"});
    options.oneLog = true;
    RunResult r = RunBrenner(options);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind(kBanner + "t ff ff", 0), 0u) << r.out;
}

// Only a socket that reads 0xFF for every driver gets the question about the
// chip, its orientation and -socket.
TEST_F(SafeFlash, EmptyOrWrongSocketIsNamedAsALikelyCause)
{
    const std::string unknown = "unbekannter Typ. (die Option -debug bringt zusätzliche Informationen)";
    const std::string question =
        "\nSteckt ein Chip in der gewählten Fassung, richtig herum, und nennt -socket diese Fassung?\n";
    struct Case {
        std::string board;
        const char* socket;
        std::string expected;
    };
    const Case cases[] = {
        {"", "DIP32", unknown + question},
        {"dip32 = AM29F010\n", "PLCC32", unknown + question},
        {"dip32 = M27C512\ndip32.image = eprom.bin\n", "DIP32", unknown},
    };
    std::string eprom(65536, '\x12');
    eprom[1] = '\x34';
    dir.Write("eprom.bin", eprom);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.board);
        Board("port = 0\n" + c.board);
        RunResult r = Run({"-f_id", "-port", "0", "-socket", c.socket});
        EXPECT_EQ(r.status, 7);
        EXPECT_EQ(r.out, kBanner + c.expected);
    }
}

} // namespace
