// Identification leaves a page-write chip as it was: in the chosen socket and
// in the other one (the 12 V check before -f_erase and -f_write), with its
// software data protection on or off, and when an earlier run left it in
// identification mode.
#include "BoardRun.h"

namespace {

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The board-file key of a socket.
std::string Key(const std::string& socket) { return socket == "DIP32" ? "dip32" : "plcc32"; }

const std::string kRestored = "-Fassung verändert; ihr alter Inhalt ist zurückgeschrieben.";

struct IdentifyCase {
    const char* name;
    const char* part; // the page-write chip
    size_t bytes;
    const char* socket;      // where it sits
    const char* sdp;         // empty: the part's factory state
    const char* twelveVolts; // a 12 V chip in the other socket that the action runs on; empty: none
    std::vector<std::string> action;
    bool changedByProbes;     // protection off: the probes load a page, which must come back
    const char* jumpers = ""; // as the user sets them for the 12 V chip
};

void PrintTo(const IdentifyCase& c, std::ostream* os) { *os << c.name; }

class Identification : public BoardRun, public testing::WithParamInterface<IdentifyCase> {};

TEST_P(Identification, LeavesThePageWriteChipAsItWas)
{
    const IdentifyCase& c = GetParam();
    const std::string socket = c.socket;
    const std::string other = socket == "DIP32" ? "PLCC32" : "DIP32";
    const std::string contents = Pattern(c.bytes, 3);
    dir.Write("chip.bin", contents);
    dir.Write("same.bin", contents);
    std::string board = "port = 0\n" + Key(socket) + " = " + c.part + "\n" + Key(socket) + ".image = chip.bin\n";
    if (*c.sdp)
        board += Key(socket) + ".sdp = " + c.sdp + "\n";
    if (*c.twelveVolts)
        board += Key(other) + " = " + c.twelveVolts + "\njumpers = " + c.jumpers + "\n";
    Board(board);

    RunResult r = Run(OnBoard(c.action, *c.twelveVolts ? other : socket), "");
    EXPECT_EQ(dir.Read("chip.bin"), contents) << r.out << r.err;
    EXPECT_EQ(Contains(r.err, "in der " + socket + kRestored), c.changedByProbes) << r.err;
    if (c.action[0] == "-f_read") {
        EXPECT_EQ(dir.Read("out.bin"), contents);
    }
    if (c.action[0] == "-f_verify") {
        EXPECT_TRUE(Contains(r.out, "identisch\n")) << r.out;
    }
    if (*c.twelveVolts) {
        EXPECT_TRUE(Contains(r.out, "der für 12V nicht ausgelegt ist")) << r.out;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Identification, Identification,
    testing::Values(
        IdentifyCase{"id_unprotected", "ST29EE010", 131072, "DIP32", "off", "", {"-f_id"}, true},
        IdentifyCase{"read_unprotected_plcc",
                     "W29C020 oder AE29F2008",
                     262144,
                     "PLCC32",
                     "off",
                     "",
                     {"-f_read", "out.bin"},
                     true},
        IdentifyCase{"verify_factory_fresh", "ST29EE020", 262144, "DIP32", "", "", {"-f_verify", "same.bin"}, true},
        IdentifyCase{"id_64k_unprotected", "W29EE512P", 65536, "PLCC32", "off", "", {"-f_id"}, true},
        IdentifyCase{"id_protected", "W29EE011 oder AE29F1008", 131072, "DIP32", "on", "", {"-f_id"}, false},
        IdentifyCase{"id_factory_protected", "W29C020 oder AE29F2008", 262144, "PLCC32", "", "", {"-f_id"}, false},
        IdentifyCase{"id_atmel_always_protected", "AT29C010A", 131072, "DIP32", "off", "", {"-f_id"}, false},
        IdentifyCase{"other_socket_erase", "ST29EE010", 131072, "PLCC32", "off", "28F010", {"-f_erase"}, true, "13313"},
        IdentifyCase{"other_socket_write",
                     "W29EE011 oder AE29F1008",
                     131072,
                     "DIP32",
                     "",
                     "28F001BX-T",
                     {"-f_write", "same.bin"},
                     true,
                     "33313"},
        IdentifyCase{
            "other_socket_protected", "ST29EE020", 262144, "DIP32", "on", "28F001BX-T", {"-f_erase"}, false, "33313"}));

// A chip that an interrupted run left in identification mode reads its ID
// codes where the array should be: none of that is ever written back.
class ChipInIdMode : public BoardRun {};

TEST_F(ChipInIdMode, IdentificationWritesNothingBack)
{
    const std::string contents = Pattern(131072, 9);
    for (const char* sdp : {"on", "off"}) {
        dir.Write("chip.bin", contents);
        Board(std::string("port = 0\ndip32 = ST29EE010\ndip32.image = chip.bin\ndip32.idmode = on\ndip32.sdp = ") +
              sdp + "\n");
        RunResult r = Run(OnBoard({"-f_id"}));
        EXPECT_EQ(r.status, 0) << sdp;
        EXPECT_TRUE(Contains(r.err, "war vor der Erkennung im ID-Modus")) << sdp << r.err;
        EXPECT_FALSE(Contains(r.err, kRestored)) << sdp;
        std::string after = dir.Read("chip.bin");
        EXPECT_EQ(after.substr(128), contents.substr(128)) << sdp;
        EXPECT_EQ(after.find("\xbf\x07\xbf\x07"), std::string::npos) << sdp << ": ID codes written back";
        if (std::string(sdp) == "on") {
            EXPECT_EQ(after, contents);
        }
    }
}

} // namespace
