#include "BoardFixture.h"

#include "hardware/Pio.h"

#include <csignal>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using BoardImages = BoardFixture;

constexpr uint32_t k32K = 32 * 1024;
constexpr uint32_t k512K = 512 * 1024;

ino_t Inode(const std::string& path)
{
    struct stat info = {};
    stat(path.c_str(), &info);
    return info.st_ino;
}

// Programs one byte of the AM29F040 in the DIP32 socket.
void ProgramByte(sim::VirtualBoard& b, uint32_t address, uint8_t value)
{
    InitPio(0x1F0);
    BoardAccess dip{0x1F0, kRevF, kSocketDip32};
    WriteCommandCycle(dip, 0x5555, 0xAA);
    WriteCommandCycle(dip, 0x2AAA, 0x55);
    WriteCommandCycle(dip, 0x5555, 0xA0);
    WriteChipByte(dip, address, value);
    b.SleepMs(1);
}

TEST_F(BoardImages, MissingImageIsCreatedErasedWhenTheBoardOpens)
{
    Use("plcc32 = TMS 27C256\nplcc32.image = eprom.bin\n");
    EXPECT_EQ(ReadFile("eprom.bin"), std::string(k32K, '\xFF'));
    board.reset();
    EXPECT_EQ(ReadFile("eprom.bin"), std::string(k32K, '\xFF'));
    EXPECT_FALSE(Exists("eprom.bin.tmp"));
}

TEST_F(BoardImages, ImageIsLoadedAndSavedAtomicallyWhenChanged)
{
    std::string image(k512K, '\xFF');
    image[5] = 0x12;
    WriteFile("flash.bin", image);
    sim::VirtualBoard& b = Use("dip32 = AM29F040\ndip32.image = flash.bin\n");
    EXPECT_EQ(b.Memory(0).bytes[5], 0x12);
    ino_t before = Inode(Path("flash.bin"));
    ProgramByte(b, 0x40000, 0x00);
    board.reset();
    image[0x40000] = 0x00;
    EXPECT_EQ(ReadFile("flash.bin"), image);
    EXPECT_NE(Inode(Path("flash.bin")), before) << "a new file renamed into place";
    EXPECT_FALSE(Exists("flash.bin.tmp"));
}

TEST_F(BoardImages, UnchangedImageIsLeftAlone)
{
    WriteFile("flash.bin", std::string(k512K, '\x00'));
    Use("dip32 = AM29F040\ndip32.image = flash.bin\n");
    ino_t before = Inode(Path("flash.bin"));
    board.reset();
    EXPECT_EQ(Inode(Path("flash.bin")), before);
}

TEST_F(BoardImages, WrongSizeNamesBothSizesAndChangesNothing)
{
    WriteFile("flash.bin", std::string(1000, 'x'));
    std::string error;
    auto refused = Make("trace = run.trace\nplcc32 = TMS 27C256\nplcc32.image = new.bin\n"
                        "dip32 = AM29F040\ndip32.image = flash.bin\n",
                        error);
    EXPECT_FALSE(refused);
    EXPECT_NE(error.find("Zeile 5"), std::string::npos) << error;
    EXPECT_NE(error.find("1000"), std::string::npos) << error;
    EXPECT_NE(error.find("524288"), std::string::npos) << error;
    EXPECT_NE(error.find("flash.bin"), std::string::npos) << error;
    EXPECT_EQ(ReadFile("flash.bin"), std::string(1000, 'x'));
    EXPECT_FALSE(Exists("run.trace"));
    EXPECT_FALSE(Exists("new.bin"));
}

// A second run is refused while the first holds the board file or an image
// the second names, under any spelling of its path, and taken once it ends.
TEST_F(BoardImages, SecondRunIsRefusedWhileTheFirstHoldsItsBoardOrImage)
{
    WriteFile("demo.board", "dip32 = AM29F040\n");
    WriteFile("a.board", "dip32 = AM29F040\ndip32.image = chip.bin\n");
    WriteFile("b.board", "plcc32 = AM29F040\nplcc32.image = ./chip.bin\n");
    struct Case {
        const char* first;
        const char* second;
        std::string message;
    } cases[] = {
        {"demo.board", "demo.board", "anderen Lauf"},
        {"a.board", "b.board", "Abbild '" + Path("./chip.bin") + "' wird schon von einem anderen Lauf benutzt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.second);
        std::string error;
        auto first = sim::OpenVirtualBoard(Path(c.first), error);
        ASSERT_TRUE(first) << error;
        EXPECT_FALSE(sim::OpenVirtualBoard(Path(c.second), error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        first.reset();
        EXPECT_TRUE(sim::OpenVirtualBoard(Path(c.second), error)) << error;
    }
}

TEST_F(BoardImages, FilesThatCannotHoldTheImagesOrTheTraceAreRefusedBeforeAnythingIsWritten)
{
    WriteFile("flash.bin", std::string(k512K, '\x11'));
    std::filesystem::create_directory(Path("folder"));
    ASSERT_EQ(mkfifo(Path("pipe").c_str(), 0600), 0);
    ASSERT_EQ(link(Path("flash.bin").c_str(), Path("hard.bin").c_str()), 0);
    struct Case {
        std::string text;
        std::string problem;
    } cases[] = {
        {"dip32.image = flash.bin\nplcc32.image = ./flash.bin\n",
         "Zeile 4: dip32.image und plcc32.image nennen dieselbe Datei"},
        {"dip32.image = flash.bin\nplcc32.image = hard.bin\n",
         "Zeile 4: dip32.image und plcc32.image nennen dieselbe Datei"},
        {"dip32.image = new.bin\nplcc32.image = new.bin\n",
         "Zeile 4: dip32.image und plcc32.image nennen dieselbe Datei"},
        {"trace = flash.bin\ndip32.image = flash.bin\n", "Zeile 3: dip32.image und trace nennen dieselbe Datei"},
        {"dip32.image = folder\n", "Zeile 3: Abbild '" + Path("folder") + "' ist ein Ordner, keine gewöhnliche Datei"},
        {"plcc32.image = pipe\n", "Zeile 3: Abbild '" + Path("pipe") + "' ist eine FIFO (benannte Pipe)"},
        {"trace = pipe\n", "Zeile 3: Trace-Datei '" + Path("pipe") + "' ist eine FIFO (benannte Pipe)"},
        {"dip32.image = gone/chip.bin\n", "Zeile 3: Abbild '" + Path("gone/chip.bin") +
                                              "' kann nicht angelegt werden: den Ordner '" + Path("gone") +
                                              "' gibt es nicht"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Make("dip32 = AM29F040\nplcc32 = AM29F040\n" + c.text, error)) << c.text;
        EXPECT_NE(error.find(c.problem), std::string::npos) << error;
    }
    EXPECT_EQ(ReadFile("flash.bin"), std::string(k512K, '\x11'));
    EXPECT_FALSE(Exists("new.bin"));
}

TEST_F(BoardImages, OwnFilesAreKnownUnderEveryName)
{
    WriteFile("demo.board", "dip32 = AM29F040\ndip32.image = chip.bin\ntrace = bus.trace\n");
    std::string error;
    auto b = sim::OpenVirtualBoard(Path("demo.board"), error);
    ASSERT_TRUE(b) << error;
    ASSERT_EQ(symlink(Path("chip.bin").c_str(), Path("link.bin").c_str()), 0);
    WriteFile("copy.bin", ReadFile("chip.bin"));
    struct Case {
        const char* name;
        bool own;
    } cases[] = {{"chip.bin", true},  {"./link.bin", true}, {"bus.trace", true}, {"demo.board", true},
                 {"copy.bin", false}, {"new.bin", false},   {"", false}};
    for (const Case& c : cases)
        EXPECT_EQ(b->IsOwnFile(Path(c.name).c_str()), c.own) << c.name;
}

TEST_F(BoardImages, OpenResolvesPathsNextToTheBoardFile)
{
    WriteFile("demo.board", "dip32 = AM29F040\ndip32.image = chip.bin\ntrace = bus.trace\n");
    std::string error;
    auto b = sim::OpenVirtualBoard(Path("demo.board"), error);
    ASSERT_TRUE(b) << error;
    b->Out(0x1F3, 0x80);
    b.reset();
    EXPECT_EQ(ReadFile("chip.bin").size(), k512K);
    EXPECT_EQ(ReadFile("bus.trace"), "     0.000 out 1f3 80\n");
    EXPECT_FALSE(sim::OpenVirtualBoard(Path("none.board"), error));
    EXPECT_NE(error.find("none.board"), std::string::npos) << error;
}

TEST_F(BoardImages, SignalEndsTheRunAndKeepsWhatWasProgrammed)
{
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
        WriteFile("flash.bin", std::string(k512K, '\xFF'));
        EXPECT_EXIT(
            {
                sim::VirtualBoard& b = Use("dip32 = AM29F040\ndip32.image = flash.bin\ntrace = t\n");
                ProgramByte(b, 0x123, 0x00);
                std::raise(signal);
            },
            ::testing::ExitedWithCode(128 + signal), "");
        EXPECT_EQ(ReadFile("flash.bin")[0x123], '\x00') << signal;
        EXPECT_NE(ReadFile("t").find("out 1f4 00"), std::string::npos) << "the trace is flushed";
    }
}

TEST_F(BoardImages, ExitSavesTheImages)
{
    EXPECT_EXIT(
        {
            sim::VirtualBoard& b = Use("dip32 = AM29F040\ndip32.image = flash.bin\n");
            ProgramByte(b, 0x7FFFF, 0x55);
            std::exit(7);
        },
        ::testing::ExitedWithCode(7), "");
    EXPECT_EQ(ReadFile("flash.bin")[0x7FFFF], '\x55');
}

} // namespace
