// Flash actions end to end on the virtual board: identification, writing,
// reading, comparing and erasing, and the faults. The run of every catalogue
// part is in chip_models_test.cpp.
#include "BoardRun.h"

#include "chips/catalogue/Catalogue.h"

#include <cstdio>

namespace {

class FlashRun : public BoardRun {};

const std::string kUnknown = "unbekannter Typ. (die Option -debug bringt zusätzliche Informationen)";
const std::string kEmptySocket =
    "\nSteckt ein Chip in der gewählten Fassung, richtig herum, und nennt -socket diese Fassung?\n";

TEST_F(FlashRun, EmptySocketIsUnknownAndTheDebugOptionShowsWhatEachDriverRead)
{
    Board("port = 0\ndip32 = AM29F040\n");
    RunResult r = Run({"-f_id", "-port", "0", "-socket", "PLCC32", "-debug", "0"});
    EXPECT_EQ(r.status, 7);
    EXPECT_EQ(r.out, kBanner + kUnknown + kEmptySocket);
    EXPECT_EQ(r.err, "t ff ff ff ff ff ff ff ff ff ff ff ff ff ff ff ff \n"
                     "t Module:  I28F001 ffff\nt Module:  I28Fxxx ffff\nt  l(ffff) s(ffff)\n"
                     "t Module:      AMD ffff\nt Module:      EON ffff\nt Module:    TMS29 ffff\n"
                     "t Module:       AT ffff\nt Module:      SST ffff\n");
}

TEST_F(FlashRun, TwelveVoltPartIsNotIdentifiedWithoutTwelveVolts)
{
    Board("port = 0\njumpers = 13213\ndip32 = 28F010\n");
    RunResult r = Run({"-f_id", "-port", "0", "-socket", "DIP32"});
    EXPECT_EQ(r.status, 7);
    EXPECT_EQ(r.out, kBanner + kUnknown + kEmptySocket);
}

// Writes a pattern, compares it, reads it back: the file, the image on disk and
// the comparison must all agree, for a part of every family and address width.
TEST_F(FlashRun, WrittenImageReadsBackIdenticalForEveryFamily)
{
    for (const char* part : {"AM29F040", "EN29F002(N)T", "AM29F010B", "28F001BX-T", "28F001BX-B", "28F010", "28F020",
                             "AT29C010A", "ST29EE010", "W29C020 oder AE29F2008"}) {
        SCOPED_TRACE(part);
        const CatalogueRow* row = nullptr;
        for (const CatalogueRow& r : kCatalogue)
            if (std::string(r.name) == part)
                row = &r;
        ASSERT_NE(row, nullptr);
        std::string data = Pattern(row->size * 128u, row->id);
        dir.Write("data.bin", data);
        std::remove(dir.File("chip.bin").c_str());
        Board(std::string("port = 0\ndip32 = ") + part + "\ndip32.image = chip.bin\n");

        RunResult write = Run(OnBoard({"-f_write", "data.bin"}), "\n");
        EXPECT_EQ(write.status, 0);
        EXPECT_NE(write.out.find("Rom vergleichen <-> 'data.bin'\nidentisch\n"), std::string::npos);
        EXPECT_EQ(dir.Read("chip.bin"), data);

        RunResult read = Run(OnBoard({"-f_read", "back.bin"}));
        EXPECT_EQ(read.status, 0);
        EXPECT_EQ(dir.Read("back.bin"), data);
    }
}

TEST_F(FlashRun, ReadAndCompareWorkOnTheRangeOfAdrAndLen)
{
    std::string data = Pattern(65536, 3);
    dir.Write("chip.bin", data);
    Board("port = 0\ndip32 = AT29C512\ndip32.image = chip.bin\n");

    RunResult read = Run(OnBoard({"-f_read", "part.bin", "-adr", "32768", "-len", "10"}));
    EXPECT_EQ(read.status, 0);
    EXPECT_EQ(dir.Read("part.bin"), data.substr(32768, 16));

    std::string changed = data.substr(32768, 16);
    changed[2] = static_cast<char>(changed[2] ^ 0x10);
    dir.Write("changed.bin", changed);
    RunResult verify = Run(OnBoard({"-f_verify", "changed.bin", "-adr", "32768"}));
    EXPECT_EQ(verify.status, 7);
    char line[96];
    std::snprintf(line, sizeof line, "Unterschied festgestellt adr=0x%08x rom=0x%02x datei=0x%02x\n", 32770,
                  static_cast<uint8_t>(data[32770]), static_cast<uint8_t>(changed[2]));
    EXPECT_NE(verify.out.find(line), std::string::npos);
}

TEST_F(FlashRun, EraseOfTheTopBootPartGoesBlockByBlock)
{
    dir.Write("chip.bin", Pattern(131072, 9));
    Board("port = 0\ndip32 = 28F001BX-T\ndip32.image = chip.bin\n");
    RunResult r = Run(OnBoard({"-f_erase"}), "\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("MainBlock(0x00000-0x1bfff) gelöscht\nPar1Block(0x1c000-0x1cfff) gelöscht\n"
                         "Par2Block(0x1d000-0x1dfff) gelöscht\nBootBlock(0x1e000-0x1ffff) gelöscht\n"
                         "kontrolliere...OK\n"),
              std::string::npos);
    EXPECT_EQ(dir.Read("chip.bin"), std::string(131072, '\xff'));
}

// The other socket's chip is named by the last driver that knows it.
TEST_F(FlashRun, JumperDisplayWarnsOfTheFiveVoltPartInTheOtherSocket)
{
    Board("port = 0\ndip32 = 28F010\nplcc32 = AM29F010\n");
    dir.Write("data.bin", "x");
    RunResult r = Run(OnBoard({"-f_write", "data.bin"}, "DIP32", "RevD"), "\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("Jumper setzen:\nJP1 |## |  1-2\nJP2 | ##|  2-3\nJP3 | ##|  2-3\nJP4 |## |  1-2\n"
                         "Achtung!!! JP3 wird auf 12V gesetzt!!!\n\rBitte überprüfen, ob sich kein 5V-FlashROM auf "
                         "der anderen Fassung befindet.\r\r\n"
                         "In der PLCC32-Fassung befindet sich ein IC(AM29F010B),\n\rder für 12V nicht ausgelegt ist."
                         "\n\rDieser könnte eventuell beschädigt werden!\r\n"
                         "weiter mit <enter>, abbrechen mit <ctrl><break>\n"),
              std::string::npos);
}

struct FaultCase {
    const char* part;
    const char* fault;
    const char* action;
    const char* expected;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.part << " " << c.fault; }

class Faults : public FlashRun, public testing::WithParamInterface<FaultCase> {};

TEST_P(Faults, AreReportedAndEndWithStatus7)
{
    const FaultCase& c = GetParam();
    Board(std::string("port = 0\ndip32 = ") + c.part + "\ndip32.fault = " + c.fault + "\n");
    dir.Write("data.bin", Pattern(4096, 1));
    std::vector<std::string> action = std::string(c.action) == "write"
                                          ? std::vector<std::string>{"-f_write", "data.bin"}
                                          : std::vector<std::string>{"-f_erase"};
    RunResult r = Run(OnBoard(action), "\n");
    EXPECT_EQ(r.status, 7);
    EXPECT_NE(r.out.find(c.expected), std::string::npos) << r.out.substr(r.out.size() > 400 ? r.out.size() - 400 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    FlashRun, Faults,
    testing::Values(
        FaultCase{"AM29F040", "program-timeout", "write", "Es ist ein Fehler aufgetreten: Timeout\n"},
        FaultCase{"AM29F040", "erase-timeout", "erase", "Es ist ein Fehler aufgetreten: Timeout\n"},
        FaultCase{"AM29F040", "erase-incomplete", "erase",
                  "ADR: [00040000]=00\nEs ist ein Fehler aufgetreten: Nicht alle Bytes wurden auf 0xff gesetzt\n"},
        FaultCase{"28F001BX-T", "program-timeout", "write",
                  "Es ist ein Fehler aufgetreten: Timeout (erste nicht geschriebene Seite 0x00000, insgesamt 16)\n"},
        FaultCase{"28F001BX-T", "erase-timeout", "erase", "Es ist ein Fehler aufgetreten: Timeout\n"},
        FaultCase{"28F001BX-B", "erase-incomplete", "erase", "ADR: [00010000]=00\n"},
        // The 28F0x0 write passes over pages that never verify, then fails naming the first.
        FaultCase{"28F010", "program-timeout", "write",
                  "Es ist ein Fehler aufgetreten: Fehler beim Schreiben (erste nicht geschriebene Seite 0x00000, "
                  "insgesamt 16)\n"},
        FaultCase{"28F010", "erase-timeout", "erase", "Es ist ein Fehler aufgetreten: timeout\n"},
        FaultCase{"28F512", "erase-incomplete", "erase", "ADR: [00008000]=00\n"},
        FaultCase{"AT29C010A", "program-timeout", "write", "Es ist ein Fehler aufgetreten: Timeout\n"},
        FaultCase{"W29EE512P", "erase-timeout", "erase", "Nicht alle Bytes wurden auf 0xff gesetzt\n"},
        FaultCase{"ST29EE020", "erase-incomplete", "erase", "ADR: [00020000]=00\n"}),
    [](const testing::TestParamInfo<FaultCase>& info) { return std::to_string(info.index); });

TEST_F(FlashRun, BootBlockNeedsTwelveVoltsAndItsUnlockJumper)
{
    struct Case {
        const char* jumpers;
        const char* expected;
    };
    for (const Case& c :
         {Case{"33113", "Es ist ein Fehler aufgetreten: keine 12V Programmierspannung\n"},
          Case{"13313", "Es ist ein Fehler aufgetreten: Bootblock Schreibschutz (JP1 überprüfen!)\n"}}) {
        Board(std::string("port = 0\njumpers = ") + c.jumpers + "\ndip32 = 28F001BX-T\ndip32.image = chip.bin\n");
        RunResult r = Run(OnBoard({"-f_erase"}), "\n");
        EXPECT_EQ(r.status, 7) << c.jumpers;
        EXPECT_NE(r.out.find(c.expected), std::string::npos) << c.jumpers;
    }
}

TEST_F(FlashRun, FailedWriteOfTheOutputFileIsReported)
{
    Board("port = 0\ndip32 = AT29C512\n");
    RunResult r = Run(OnBoard({"-f_read", "/dev/full"}));
    EXPECT_EQ(r.status, 7);
    EXPECT_NE(r.out.find("Fehler beim Schreiben der Datei '/dev/full'\n"), std::string::npos);
}

} // namespace
