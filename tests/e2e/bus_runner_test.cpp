// brenner-bus end to end: a script of port accesses on a board file.
#include "BoardRun.h"

namespace {

class BusRunner : public BoardRun {
protected:
    RunResult RunBus(std::vector<std::string> args)
    {
        RunOptions options;
        options.program = BRENNER_BUS_EXE;
        options.args = std::move(args);
        return RunBrenner(options);
    }
    RunResult RunScript(const std::string& script)
    {
        dir.Write("test.bus", script);
        return RunBus({dir.File("test.board"), dir.File("test.bus")});
    }
};

// Byte program of 0x00 at 0x12345 on an AM29F040, then the byte read back.
const std::string kProgramByte = "out 1f3 80\n"
                                 "out 1f0 00\nout 1f1 55\nout 1f2 55\nout 1f4 aa\n"
                                 "out 1f1 2a\nout 1f2 aa\nout 1f4 55\n"
                                 "out 1f1 55\nout 1f2 55\nout 1f4 a0\n"
                                 "out 1f0 01\nout 1f1 23\nout 1f2 45\nout 1f4 00\n"
                                 "sleep 1\n"
                                 "in  1f4 00\n";

TEST_F(BusRunner, ScriptProgramsTheChipAndTheImageIsSaved)
{
    Board("dip32 = AM29F040\ndip32.image = chip.bin\ntrace = bus.trace\n");
    RunResult r = RunScript(kProgramByte);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out + r.err, "");
    std::string image(512 * 1024, '\xFF');
    image[0x12345] = 0x00;
    EXPECT_TRUE(dir.Read("chip.bin") == image);
    EXPECT_NE(dir.Read("bus.trace").find("out 1f4 a0\n"), std::string::npos);
}

TEST_F(BusRunner, EachMismatchIsReportedWithItsLine)
{
    Board("dip32 = AM29F040\n");
    RunResult r = RunScript(kProgramByte + "in 1f4 80/80\nin 1f4 01\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "Zeile 18: in 1f4 liest 00, erwartet 80/80\nZeile 19: in 1f4 liest 00, erwartet 01\n");
}

TEST_F(BusRunner, BadScriptOrBoardFileChangesNothing)
{
    struct Case {
        std::string board;
        std::string script;
        int status;
        std::string message;
    } cases[] = {
        {"dip32 = AM29F040\ndip32.image = chip.bin\n", kProgramByte + "out 1f4\n", 2,
         "Skript '" + dir.File("test.bus") + "', Zeile 18: erwartet 'out PORT WERT'"},
        {"dip32 = AM29F040\ndip32.image = chip.bin\nsocket = 1\n", kProgramByte, 8,
         "Boarddatei '" + dir.File("test.board") + "', Zeile 3: unbekannter Schlüssel 'socket'"},
    };
    for (const Case& c : cases) {
        Board(c.board);
        RunResult r = RunScript(c.script);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << r.err;
        EXPECT_FALSE(std::ifstream(dir.File("chip.bin")).good());
    }
    RunResult folder = RunBus({dir.File("test.board"), dir.path()});
    EXPECT_EQ(folder.status, 2);
    EXPECT_EQ(folder.err, "Skript '" + dir.path() + "' ist ein Ordner\n");
    RunResult usage = RunBus({dir.File("test.board")});
    EXPECT_EQ(usage.status, 2);
    EXPECT_EQ(usage.err, "Aufruf: brenner-bus <Boarddatei> <Skript>\n");
}

} // namespace
