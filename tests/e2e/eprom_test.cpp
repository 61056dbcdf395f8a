// The EPROM actions end to end on the virtual board.
#include "BoardRun.h"

namespace {

class EpromRun : public BoardRun {};

const std::string kJumperRequest = "Bitte sicherstellen, dass sich die Jumper in der richtigen\nPosition befinden:\n"
                                   "JP1 2-3, JP2 1-2, JP3 1-2!!!!(bitte keine 12V), JP4 2-3\nweiter mit <ENTER>\n";

TEST_F(EpromRun, SignatureNamesThePartThroughTheJumperSetUp)
{
    struct Case {
        const char* part;
        const char* bytes;
        const char* line;
        int status; // an EPROM of neither table fails like an unknown flash chip
    };
    for (const Case& c : {Case{"M27C512", "20 3d ", "IDX: EPROM 0x3d20 - 64 KByte - ST M27C512\n", 0},
                          Case{"27C64", "8f c2 ", "IDX: EPROM 0xc28f - 8 KByte - NMC 27C64\n", 0},
                          Case{"27PC010", "97 d6 ", "IDX: EPROM 0xd697 - 128 KByte - TMS 27PC010\n", 0},
                          Case{"SST29EE010", "bf 07 ", "IDX: Flash-ROM 0x07bf - 128 KByte - SST SST29EE010\n", 0},
                          Case{"empty", "ff ff ", "IDX: 0xffff - unbekannter Typ\n", 7}}) {
        Board(std::string("port = 0\njumpers = 31133\ndip32 = ") + c.part + "\n");
        RunResult r = Run(OnBoard({"-e_hardid"}), "\n");
        EXPECT_EQ(r.status, c.status) << c.part;
        std::string bytes;
        for (int i = 0; i < 8; ++i)
            bytes += c.bytes;
        EXPECT_EQ(r.out, kBanner + kJumperRequest + bytes + "\n" + c.line) << c.part;
    }
}

TEST_F(EpromRun, ListNamesBothTables)
{
    Board("port = 0\n");
    RunResult r = Run(OnBoard({"-e_idlist"}));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind(kBanner + "Folgende Flash-ROM Typen werden erkannt:\n"
                                    "IDX: Flash-ROM 0x07bf -  128 KByte - SST SST29EE010\n"
                                    "Folgende EPROM Typen werden erkannt:\n"
                                    "IDX: EPROM     0x0401 -   32 KByte - AMD AM27256\n",
                          0),
              0u);
    EXPECT_NE(r.out.find("IDX: EPROM     0x4220 - 1024 KByte - ST M27C801\n"), std::string::npos);
}

TEST_F(EpromRun, ReadGivesThePartsImageByteForByte)
{
    struct Case {
        const char* part;
        const char* size;
        size_t bytes;
    };
    for (const Case& c : {Case{"AT27C080", "1024", 1u << 20}, Case{"M27C801", "1024", 1u << 20},
                          Case{"27C128", "16", 1u << 14}, Case{"M27C512", "64", 1u << 16}}) {
        std::string image(c.bytes, '\0');
        for (size_t i = 0; i < c.bytes; ++i)
            image[i] = static_cast<char>((i >> 16) * 17 + (i >> 8) * 3 + i);
        dir.Write("eprom.bin", image);
        std::string part = std::string(c.part) == "27C128" ? "AMD 27C128" : c.part;
        Board("port = 0\ndip32 = " + part + "\ndip32.image = eprom.bin\n");
        RunResult r = Run(OnBoard({"-e_read", "out.bin", "-e_size", c.size}, "DIP32", "RevF"), "\n");
        EXPECT_EQ(r.status, 0) << c.part;
        EXPECT_TRUE(dir.Read("out.bin") == image) << c.part;
    }
}

TEST_F(EpromRun, RefusalsComeBeforeAnyFileOrBusCycle)
{
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {OnBoard({"-e_read", "out.bin", "-e_size", "3"}), "Argument für Option '-e_size' fehlerhaft"},
        {OnBoard({"-e_read", "out.bin", "-e_size", "64"}, "PLCC32", "RevF"), "PLCC-EPROMs <=64 KByte"},
        {OnBoard({"-e_read", "out.bin", "-e_size", "128"}, "DIP32", "RevE"), "Nur mit der RevF"},
    };
    Board("port = 0\ndip32 = AT27C010\n");
    for (const Case& c : cases) {
        RunResult r = Run(c.args, "\n");
        EXPECT_EQ(r.status, 7) << c.message;
        EXPECT_NE(r.out.find(c.message), std::string::npos);
        EXPECT_EQ(dir.Read("out.bin"), "");
    }
}

TEST_F(EpromRun, FailedWriteOfTheFileIsReported)
{
    Board("port = 0\ndip32 = M2764AFI\n");
    RunResult r = Run(OnBoard({"-e_read", "/dev/full", "-e_size", "8"}));
    EXPECT_EQ(r.status, 7);
    EXPECT_NE(r.out.find("Fehler beim Schreiben der Datei '/dev/full'\n"), std::string::npos);
}

} // namespace
