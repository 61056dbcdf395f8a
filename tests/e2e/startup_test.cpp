// Start-up on the virtual board: port choice, probe, menus, revision and socket.
#include "BoardRun.h"

#include <filesystem>

namespace {

class Startup : public BoardRun {};

TEST_F(Startup, DriveOnThePortIsReportedAndTheBoardLeftAlone)
{
    Board("port = 1\ndrives = 0\ntrace = bus.trace\n");
    RunResult r = Run({"-f_id", "-port", "0"});
    EXPECT_EQ(r.status, 7);
    EXPECT_EQ(r.out, kBanner + "IDE-PORT0 ist bereits belegt (0x50). Hardware nicht gefunden.\n");
    EXPECT_EQ(dir.Read("bus.trace").find("out"), std::string::npos);
}

TEST_F(Startup, EmptyPortShowsThePatternWrittenAndRead)
{
    struct Case {
        std::string board;
        std::string port;
        std::string pattern;
    };
    for (const Case& c : {Case{"port = 0\n", "2", "ffffff"}, Case{"port = 3\nporta_stuck = 0x80\n", "3", "ce37f0"}}) {
        Board(c.board);
        RunResult r = Run({"-f_id", "-port", c.port});
        EXPECT_EQ(r.status, 7);
        EXPECT_EQ(r.out, kBanner + "IDE-PORT" + c.port +
                             " ist frei. PIO-Hardware nicht gefunden.\n"
                             "- Kabel überprüfen\n- Ist die Orientierung Kabels korrekt?\n"
                             "- Ist die Hardware angeschlossen?\nFehler: 4e37f0 " +
                             c.pattern + "\n");
    }
}

TEST_F(Startup, StuckBitThatPassesTheProbeShowsInTheAddressTrace)
{
    Board("port = 0\nporta_stuck = 0x04\ndip32 = AM29F010\n");
    RunResult r = Run(OnBoard({"-f_read", "out.bin", "-len", "16", "-debug", "0"}));
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.err.find("t PIO-Error:set(PIOA) - im BIOS-PIO-MODE0 einschalten b(schreiben)=0x00 a(gelesen)=0x04\n"),
              std::string::npos);
}

TEST_F(Startup, BadPortValueTouchesNoRegister)
{
    Board("port = 0\ntrace = bus.trace\n");
    for (const char* port : {"4", "99"}) {
        RunResult r = Run({"-f_id", "-port", port});
        EXPECT_EQ(r.status, 7);
        EXPECT_EQ(r.out, kBanner + "Parameter -port 0,1,2 oder 3\n");
        EXPECT_EQ(dir.Read("bus.trace").find("1f"), std::string::npos);
    }
}

TEST_F(Startup, RevisionAndSocketTextsAreCheckedAfterTheProbe)
{
    Board("port = 0\ntrace = bus.trace\n");
    RunResult hardware = Run({"-f_read", "x.bin", "-port", "0", "-socket", "DIP32", "-hardware", "revd"});
    EXPECT_EQ(hardware.status, 7);
    EXPECT_EQ(hardware.out, kBanner + "Unbekannter Typ der Flasher-Hardware: (RevD, RevE oder RevF)\n");
    EXPECT_NE(dir.Read("bus.trace").find("out 1f3 80"), std::string::npos);

    RunResult socket = Run({"-f_id", "-port", "0", "-socket", "dip32"});
    EXPECT_EQ(socket.status, 7);
    EXPECT_EQ(socket.out, kBanner + "Parameter -socket DIP32 oder PLCC32\n");
}

TEST_F(Startup, MenusTakeScriptedAnswersOnePerLine)
{
    Board("port = 1\nplcc32 = AM29F040B\n");
    RunResult r = Run({"-f_id"}, "7\n1\n2\n1\n");
    EXPECT_EQ(r.status, 0);
    const std::string portMenu = "PORT-AUSWAHL : 0 - erster  IDE-Port\n             : 1 - zweiter IDE-Port\n"
                                 "             : 2 - dritter IDE-Port\n             : 3 - vierter IDE-Port\n"
                                 "Eingabe      : ";
    const std::string socketMenu = "CHIP-AUSWAHL : 0 - DIP32\n             : 1 - PLCC32\nEingabe      : ";
    EXPECT_EQ(r.out, kBanner + portMenu + "fehlerhafte Eingabe: gültige Werte sind 0,1,2 oder 3\n\n" + portMenu +
                         socketMenu + "fehlerhafte Eingabe: gültige Werte sind 0 oder 1\n\n" + socketMenu +
                         "found(     AMD):a401:   AM29F040 Advanced Micro Devices");
}

TEST_F(Startup, EndOfInputAtAMenuEndsTheRun)
{
    Board("port = 0\n");
    RunResult port = Run({"-f_id"}, "");
    EXPECT_EQ(port.status, 7);
    EXPECT_NE(port.out.find("Eingabe beendet - Abbruch.\n"), std::string::npos);

    RunResult socket = Run({"-f_id", "-port", "0"}, "");
    EXPECT_EQ(socket.status, 7);
    EXPECT_NE(socket.out.find("CHIP-AUSWAHL"), std::string::npos);
}

TEST_F(Startup, SocketMenuIsNotShownWhenTheProbeFails)
{
    Board("port = 1\n");
    RunResult r = Run({"-f_id", "-port", "0"}, "0\n");
    EXPECT_EQ(r.status, 7);
    EXPECT_EQ(r.out.find("CHIP-AUSWAHL"), std::string::npos);
}

TEST_F(Startup, BadBoardFileEndsWithStatus8AndChangesNothing)
{
    Board("port = 0\ndip32 = AM29F040\ndip32.image = chip.bin\nspeed = fast\n");
    RunResult r = Run({"-f_id", "-port", "0", "-socket", "DIP32"});
    EXPECT_EQ(r.status, 8);
    EXPECT_EQ(r.out, kBanner);
    EXPECT_NE(r.err.find("test.board"), std::string::npos);
    EXPECT_EQ(dir.Read("chip.bin"), "");
}

TEST_F(Startup, ImageThatCannotBeSavedEndsWithStatus8)
{
    Board("port = 0\ndip32 = AM29F010\ndip32.image = images/chip.bin\n");
    std::filesystem::create_directory(dir.File("images"));
    dir.Write("images/chip.bin", std::string(128 * 1024, '\0'));
    // The image's folder goes away while the prompt waits.
    RunResult r = RunAndAnswer(Options(OnBoard({"-f_erase"})), "weiter mit <enter>",
                               [this] { std::filesystem::rename(dir.File("images"), dir.File("moved")); });
    EXPECT_EQ(r.status, 8);
    EXPECT_NE(r.err.find("chip.bin"), std::string::npos);
}

} // namespace
