// Identification leaves a page-write chip as it was: in the chosen socket and
// in the other one (the 12 V check before -f_erase and -f_write), with its
// software data protection on or off, and when an earlier run left it in
// identification mode; whatever IDs the array holds where the drivers read
// them, and on a bus too slow for the chip.
#include "BoardRun.h"
#include "chips/catalogue/Catalogue.h"

#include <algorithm>
#include <cstdio>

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

// A chip that an interrupted run left in identification mode is taken out of
// it before the first probe: it is identified, read and left as it was.
TEST_F(BoardRun, ChipLeftInIdModeIsIdentifiedAndUnchanged)
{
    struct Case {
        const char* part;
        size_t bytes;
        const char* socket;
        const char* sdp;
    };
    for (const Case& c : {Case{"ST29EE010", 131072, "DIP32", "on"}, Case{"ST29EE010", 131072, "DIP32", "off"},
                          Case{"W29C020 oder AE29F2008", 262144, "PLCC32", "off"}}) {
        SCOPED_TRACE(std::string(c.part) + " sdp " + c.sdp);
        const std::string contents = Pattern(c.bytes, 9);
        dir.Write("chip.bin", contents);
        std::string key = Key(c.socket);
        Board("port = 0\n" + key + " = " + c.part + "\n" + key + ".image = chip.bin\n" + key + ".idmode = on\n" + key +
              ".sdp = " + c.sdp + "\n");
        RunResult r = Run(OnBoard({"-f_read", "out.bin"}, c.socket));
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        EXPECT_TRUE(Contains(r.out, c.part)) << r.out;
        EXPECT_FALSE(Contains(r.err, "ID-Modus")) << r.err;
        EXPECT_TRUE(dir.Read("chip.bin") == contents);
        EXPECT_TRUE(dir.Read("out.bin") == contents);
    }
}

// Bus addresses where a driver reads an ID; a chip smaller than an address
// sees it folded into its size.
constexpr uint32_t kIdPlaces[] = {0x00000, 0x00100, 0x20000, 0x20100, 0x40000, 0x40100};

std::string WithIdAtEveryPlace(std::string contents, uint16_t id)
{
    for (uint32_t place : kIdPlaces) {
        contents[place % contents.size()] = static_cast<char>(id & 0xFF);
        contents[(place + 1) % contents.size()] = static_cast<char>(id >> 8);
    }
    return contents;
}

// The found line of a run, and the ID in it; 0 when there is none.
std::string FoundLine(const std::string& out)
{
    size_t at = out.find("found(");
    return at == std::string::npos ? "" : out.substr(at, out.find('\n', at) - at);
}

// Whatever catalogue ID the array holds where the drivers read IDs, a chip is
// taken for its own type; where its own ID stands there, it could have
// answered or not, and the run refuses to guess. The chip never changes.
struct HoldingIds {
    const char* part;
    size_t bytes;
    const char* sdp;
};

void PrintTo(const HoldingIds& c, std::ostream* os) { *os << c.part; }

class ArrayHoldingCatalogueIds : public BoardRun, public testing::WithParamInterface<HoldingIds> {};

TEST_P(ArrayHoldingCatalogueIds, NeverNamesAnotherType)
{
    const HoldingIds& c = GetParam();
    std::vector<uint16_t> ids;
    for (const CatalogueRow& row : kCatalogue)
        if (std::find(ids.begin(), ids.end(), row.id) == ids.end())
            ids.push_back(row.id);
    std::string board = std::string("port = 0\ndip32 = ") + c.part + "\ndip32.image = chip.bin\n";
    if (*c.sdp)
        board += std::string("dip32.sdp = ") + c.sdp + "\n";
    Board(board);
    dir.Write("chip.bin", std::string(c.bytes, '\xff'));
    const std::string own = FoundLine(Run(OnBoard({"-f_id"})).out);
    ASSERT_FALSE(own.empty());
    const uint16_t ownId = static_cast<uint16_t>(std::stoul(own.substr(own.find(':') + 1, 4), nullptr, 16));
    for (uint16_t id : ids) {
        SCOPED_TRACE(id);
        const std::string contents = WithIdAtEveryPlace(Pattern(c.bytes, id), id);
        dir.Write("chip.bin", contents);
        RunResult r = Run(OnBoard({"-f_id"}));
        if (id == ownId) {
            EXPECT_EQ(r.status, 7) << r.out;
            EXPECT_TRUE(Contains(r.out, "Typ nicht sicher erkennbar")) << r.out;
        } else {
            EXPECT_EQ(r.status, 0) << r.out << r.err;
            EXPECT_EQ(FoundLine(r.out), own);
        }
        EXPECT_TRUE(dir.Read("chip.bin") == contents);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryFamily, ArrayHoldingCatalogueIds,
                         testing::Values(HoldingIds{"AM29F040", 524288, ""}, HoldingIds{"EN29F002(N)T", 262144, ""},
                                         HoldingIds{"28F001BX-T", 131072, ""}, HoldingIds{"28F010", 131072, ""},
                                         HoldingIds{"ST29EE010", 131072, "off"}));

// On a bus too slow for a page-write chip's command sequences the probes load
// pages; the run either leaves the chip as it was or ends with status 7 and
// names every page that changed.
TEST_F(BoardRun, SlowBusLeavesTheChipOrNamesTheChangedPages)
{
    for (const char* part : {"ST29EE010", "W29EE011 oder AE29F1008"}) {
        for (int ioNs : {10000, 15000, 20000}) {
            SCOPED_TRACE(std::string(part) + " io_ns " + std::to_string(ioNs));
            const std::string contents = Pattern(131072, 5);
            dir.Write("chip.bin", contents);
            Board(std::string("port = 0\ndip32 = ") + part +
                  "\ndip32.image = chip.bin\ndip32.sdp = off\nio_ns = " + std::to_string(ioNs) + "\n");
            RunResult r = Run(OnBoard({"-f_id"}));
            const std::string after = dir.Read("chip.bin");
            if (r.status == 0) {
                EXPECT_TRUE(after == contents);
                continue;
            }
            EXPECT_EQ(r.status, 7);
            EXPECT_TRUE(Contains(r.out, "Erkennung abgebrochen")) << r.out;
            for (size_t i = 0; i < after.size(); ++i) {
                if (after[i] == contents[i])
                    continue;
                char page[40];
                std::snprintf(page, sizeof page, "Seite 0x%05zx", i & ~size_t{0xFF});
                EXPECT_TRUE(Contains(r.err, page)) << page << " changed without a word:\n" << r.err;
                i |= 0xFF;
            }
        }
    }
}

} // namespace
