// The files of the virtual board end to end: no output of the program lands
// on one of them, a run ended by a signal keeps what was programmed, and
// names that are not regular files are refused instead of hanging the run.
#include "BoardRun.h"

#include <filesystem>
#include <sys/stat.h>

namespace {

class BoardFiles : public BoardRun {};

constexpr size_t k128K = 128 * 1024;
constexpr size_t k512K = 512 * 1024;

TEST_F(BoardFiles, OutputOntoAFileOfTheBoardIsRefused)
{
    const std::string flash = "port = 0\ndip32 = AM29F010\ndip32.image = chip.bin\ntrace = bus.trace\n";
    const std::string eprom = "port = 0\ndip32 = TMS 27C256\ndip32.image = chip.bin\n";
    struct Case {
        std::string board;
        std::vector<std::string> args;
        std::string output;
    } cases[] = {
        {flash, OnBoard({"-f_read", "chip.bin"}), "chip.bin"},
        {flash, OnBoard({"-f_read", "./chip.bin"}), "./chip.bin"},
        {flash, OnBoard({"-f_read", "test.board"}), "test.board"},
        {eprom, OnBoard({"-e_read", "chip.bin", "-e_size", "32"}, "DIP32", "RevF"), "chip.bin"},
    };
    for (const Case& c : cases) {
        const std::string image = Pattern(c.board == flash ? k128K : 32 * 1024, 5);
        dir.Write("chip.bin", image);
        Board(c.board);
        RunResult r = Run(c.args, "\n");
        EXPECT_EQ(r.status, 7) << c.output;
        EXPECT_NE(r.out.find("Die Datei '" + c.output + "' gehört zur virtuellen Platine"), std::string::npos) << r.out;
        EXPECT_TRUE(dir.Read("chip.bin") == image) << c.output;
        EXPECT_EQ(dir.Read("test.board"), c.board);
    }
}

TEST_F(BoardFiles, ReaderThatGoesAwayEndsTheRunAndKeepsWhatWasProgrammed)
{
    const std::string data = Pattern(k512K, 9);
    dir.Write("data.bin", data);
    Board("port = 0\ndip32 = AM29F040\ndip32.image = chip.bin\n");
    RunOptions options = Options(OnBoard({"-f_write", "data.bin"}), "\n");
    options.outLimit = 12000;
    RunResult r = RunBrenner(options);
    EXPECT_EQ(r.status, 128 + SIGPIPE);
    std::string image = dir.Read("chip.bin");
    ASSERT_EQ(image.size(), k512K);
    EXPECT_TRUE(image.compare(0, 4096, data, 0, 4096) == 0) << "the first page was programmed";
    EXPECT_NE(image, data) << "the run was cut short";
}

TEST_F(BoardFiles, FoldersAndFifosAreRefusedBeforeAnythingIsDone)
{
    std::filesystem::create_directory(dir.File("folder"));
    ASSERT_EQ(mkfifo(dir.File("pipe").c_str(), 0600), 0);
    dir.Write("data.bin", Pattern(k128K, 1));
    const std::string line3 = "Boarddatei '" + dir.File("test.board") + "', Zeile 3: ";
    struct Case {
        std::string boardFile; // BRENNER_BOARD, relative to the folder
        std::string board;     // contents of test.board
        std::string message;
    } cases[] = {
        {"folder", "", "Boarddatei '" + dir.File("folder") + "' ist ein Ordner, keine gewöhnliche Datei"},
        {"pipe", "", "Boarddatei '" + dir.File("pipe") + "' ist eine FIFO (benannte Pipe), keine gewöhnliche Datei"},
        {"test.board", "port = 0\ndip32 = AM29F010\ndip32.image = pipe\n",
         line3 + "Abbild '" + dir.File("pipe") + "' ist eine FIFO (benannte Pipe), keine gewöhnliche Datei"},
        {"test.board", "port = 0\ndip32 = AM29F010\ndip32.image = folder\n",
         line3 + "Abbild '" + dir.File("folder") + "' ist ein Ordner, keine gewöhnliche Datei"},
        {"test.board", "port = 0\ndip32 = AM29F010\ndip32.image = gone/chip.bin\n",
         line3 + "Abbild '" + dir.File("gone/chip.bin") + "' kann nicht angelegt werden: den Ordner '" +
             dir.File("gone") + "' gibt es nicht"},
    };
    for (const Case& c : cases) {
        Board(c.board);
        RunOptions options = Options(OnBoard({"-f_write", "data.bin"}), "\n");
        options.board = dir.File(c.boardFile);
        RunResult r = RunBrenner(options);
        EXPECT_EQ(r.status, 8) << c.message;
        EXPECT_EQ(r.out, kBanner) << "nothing was done to a chip";
        EXPECT_EQ(r.err, c.message + "\n");
    }
}

} // namespace
