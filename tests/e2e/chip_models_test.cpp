// The chip models of the virtual board against the program, end to end: every
// catalogue part through identification in either socket, write, compare and
// erase, and the datasheet behaviours that show up as the family's message.
#include "BoardRun.h"

#include "chips/catalogue/Catalogue.h"
#include "chips/catalogue/DriverNames.h"

#include <cctype>
#include <cstdio>
#include <cstring>

// Names the catalogue row in a failing test's parameter.
inline void PrintTo(const CatalogueRow& row, std::ostream* out) { *out << row.name; }

namespace {

std::string FoundLine(const CatalogueRow& row)
{
    char line[160];
    std::snprintf(line, sizeof line, "found(%8s):%04x: %10s %s", DriverName(row.driver), row.id, row.name, row.vendor);
    return line;
}

const CatalogueRow* RowNamed(const char* name)
{
    for (const CatalogueRow& row : kCatalogue)
        if (std::strcmp(row.name, name) == 0)
            return &row;
    return nullptr;
}

// Parts whose datasheet makes the program name them otherwise: an Am29F010B
// decodes A0-A10, answers both unlock styles and is claimed by the first
// driver that lists its ID; the original Am29F010 and Am29F040 decode A0-A14,
// answer only 5555/2AAA and so only the driver that reads that style alone.
struct Identity {
    const char* part;
    const char* namedAs;
};
constexpr Identity kOtherIdentities[] = {
    {"AM29F010B", "AM29F010"},
    {"AM29F010", "AM29F010B"},
    {"AM29F040", "TMS29F040"},
};

const Identity* OtherIdentity(const char* part)
{
    for (const Identity& identity : kOtherIdentities)
        if (std::strcmp(identity.part, part) == 0)
            return &identity;
    return nullptr;
}

class ChipModels : public BoardRun {};

class EveryCataloguePart : public BoardRun, public testing::WithParamInterface<CatalogueRow> {};

// Named alike in either socket; then, with the jumpers set as the program
// shows them, a block at the top of the chip, where the pins carry A17 and
// A18: a jumper row that does not give pins 1 and 30 their datasheet
// functions fails here.
TEST_P(EveryCataloguePart, IdentifiesInEitherSocketWritesComparesUpdatesAndErases)
{
    const CatalogueRow& row = GetParam();
    const Identity* other = OtherIdentity(row.name);
    const std::string named = kBanner + FoundLine(other != nullptr ? *RowNamed(other->namedAs) : row);
    const std::string part = row.name;
    Board("port = 0\nplcc32 = " + part + "\n");
    RunResult plcc = Run(OnBoard({"-f_id"}, "PLCC32"));
    EXPECT_EQ(plcc.status, 0);
    EXPECT_EQ(plcc.out, named) << "PLCC32";

    Board(std::string("port = 0\njumpers = ") + row.jumpers + "3\ndip32 = " + part + "\ndip32.image = chip.bin\n");
    RunResult id = Run(OnBoard({"-f_id"}));
    EXPECT_EQ(id.status, 0);
    EXPECT_EQ(id.out, named) << "DIP32";

    const uint32_t bytes = row.size * 128u;
    const uint32_t top = bytes - 4096;
    std::string data = Pattern(4096, row.id);
    dir.Write("data.bin", data);
    RunResult write = Run(OnBoard({"-f_write", "data.bin", "-adr", std::to_string(top)}), "\n");
    EXPECT_EQ(write.status, 0) << write.out.substr(write.out.size() > 300 ? write.out.size() - 300 : 0);
    EXPECT_NE(write.out.find("identisch\n"), std::string::npos);
    EXPECT_EQ(dir.Read("chip.bin").substr(top), data);

    // The update erases the unit of the row's erase layout, and the board
    // erases the same: a byte of the block needs a bit back at 1, another
    // loses bits only.
    std::string before = dir.Read("chip.bin");
    std::string changed = data;
    changed[0] = static_cast<char>(~changed[0]);
    changed[100] = static_cast<char>(changed[100] & 0x0F);
    dir.Write("changed.bin", changed);
    RunResult update = Run(OnBoard({"-f_update", "changed.bin", "-adr", std::to_string(top)}), "\n");
    EXPECT_EQ(update.status, 0) << update.out.substr(update.out.size() > 300 ? update.out.size() - 300 : 0);
    EXPECT_NE(update.out.find("identisch\n"), std::string::npos);
    EXPECT_EQ(dir.Read("chip.bin"), before.substr(0, top) + changed);

    RunResult erase = Run(OnBoard({"-f_erase"}), "\n");
    EXPECT_EQ(erase.status, 0) << erase.out.substr(erase.out.size() > 300 ? erase.out.size() - 300 : 0);
    EXPECT_NE(erase.out.find("kontrolliere...OK\n"), std::string::npos);
    EXPECT_EQ(dir.Read("chip.bin"), std::string(bytes, '\xff'));
}

// Test names from the catalogue name and ID, letters and digits only.
std::string PartTestName(const testing::TestParamInfo<CatalogueRow>& info)
{
    std::string name;
    for (const char* c = info.param.name; *c != '\0' && *c != ' '; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c)))
            name += *c;
    char id[8];
    std::snprintf(id, sizeof id, "_%04X", info.param.id);
    return name + id;
}

INSTANTIATE_TEST_SUITE_P(Catalogue, EveryCataloguePart, testing::ValuesIn(kCatalogue), PartTestName);

// The original Am29F040 compares A0-A14: the "AMD" driver's second read with
// 555/2AA finds the array, so only the driver that reads 5555/2AAA alone names it.
TEST_F(ChipModels, OriginalAm29F040IgnoresTheShortUnlockAndTheAmdDriverRefusesIt)
{
    struct Case {
        const char* part;
        const char* reads;
        const char* found;
    };
    for (const Case& c : {Case{"AM29F040", "t  l(a401) s(ffff)\nt Module:      AMD 0000\n", "TMS29F040"},
                          Case{"AM29F040B", "t  l(a401) s(a401)\nt Module:      AMD a401\n", "AM29F040"}}) {
        Board(std::string("port = 0\ndip32 = ") + c.part + "\n");
        RunResult r = Run({"-f_id", "-port", "0", "-socket", "DIP32", "-debug", "0"});
        EXPECT_EQ(r.status, 0) << c.part;
        EXPECT_NE(r.err.find(c.reads), std::string::npos) << c.part << ": " << r.err;
        EXPECT_EQ(r.out, kBanner + FoundLine(*RowNamed(c.found))) << c.part;
    }
}

// A slow bus stretches the gap between the last unlock cycle and the first
// byte load beyond the 150 us window: the page is never loaded.
TEST_F(ChipModels, PauseAfterTheUnlockLeavesThePageUnwrittenAndTheCompareFindsIt)
{
    std::string data = Pattern(256, 5);
    data[127] = data[255] = '\xff'; // the byte the write polls reads back equal
    dir.Write("data.bin", data);
    for (const char* ioNs : {"1000", "12000"}) {
        SCOPED_TRACE(ioNs);
        std::remove(dir.File("chip.bin").c_str());
        Board(std::string("port = 0\ndip32 = AT29C010A\ndip32.image = chip.bin\nio_ns = ") + ioNs + "\n");
        RunResult r = Run(OnBoard({"-f_write", "data.bin"}), "\n");
        if (std::string(ioNs) == "1000") {
            EXPECT_EQ(r.status, 0);
            EXPECT_NE(r.out.find("identisch\n"), std::string::npos);
        } else {
            EXPECT_EQ(r.status, 7);
            EXPECT_NE(r.out.find("Unterschied festgestellt adr=0x00000000 rom=0xff datei=0x05\n"), std::string::npos);
        }
    }
}

// The watch prints a dot per second of the erase: the datasheet's typical time shows.
TEST_F(ChipModels, ChipEraseShowsTheProgressDotsOfThePartsTypicalTime)
{
    struct Case {
        const char* part;
        const char* dots;
    };
    for (const Case& c : {Case{"AM29F040", "......."}, Case{"AT49F002(N)", "........."}, Case{"SST39SF040A", ""}}) {
        Board(std::string("port = 0\ndip32 = ") + c.part + "\n");
        RunResult r = Run(OnBoard({"-f_erase"}), "\n");
        EXPECT_EQ(r.status, 0) << c.part;
        EXPECT_NE(
            r.out.find(std::string("Wartezeit typisch 8 Sekunden, maximal 64\n") + c.dots + "kontrolliere...OK\n"),
            std::string::npos)
            << c.part << ": " << r.out.substr(r.out.size() > 120 ? r.out.size() - 120 : 0);
    }
}

// A chip left with error bits by an earlier run: the family clears the status
// before it programs and erases.
TEST_F(ChipModels, BootBlockChipStartingWithErrorBitsIsWrittenAndErased)
{
    dir.Write("data.bin", Pattern(256, 7));
    Board("port = 0\ndip32 = 28F001BX-T\ndip32.image = chip.bin\ndip32.status = 0x98\n");
    RunResult write = Run(OnBoard({"-f_write", "data.bin"}), "\n");
    EXPECT_EQ(write.status, 0);
    EXPECT_NE(write.out.find("identisch\n"), std::string::npos);

    Board("port = 0\ndip32 = 28F001BX-T\ndip32.image = chip.bin\ndip32.status = 0xb8\n");
    RunResult erase = Run(OnBoard({"-f_erase"}), "\n");
    EXPECT_EQ(erase.status, 0);
    EXPECT_NE(erase.out.find("BootBlock(0x1e000-0x1ffff) gelöscht\nkontrolliere...OK\n"), std::string::npos);
}

} // namespace
