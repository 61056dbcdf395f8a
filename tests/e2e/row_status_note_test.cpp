// The note after identification for a chip whose catalogue row a datasheet
// at hand does not fully confirm: on standard error, once, standard output
// unchanged.
#include "BoardRun.h"

namespace {

struct NoteCase {
    const char* name;
    const char* part;
    std::vector<std::string> action;
    std::string out; // what follows the banner
    std::string err;
};

void PrintTo(const NoteCase& c, std::ostream* os) { *os << c.name; }

class RowStatusNote : public BoardRun, public testing::WithParamInterface<NoteCase> {};

TEST_P(RowStatusNote, FollowsIdentificationOnStandardError)
{
    const NoteCase& c = GetParam();
    Board(std::string("port = 0\ndip32 = ") + c.part + "\n");
    RunResult r = Run(OnBoard(c.action));
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out.substr(0, std::min(r.out.size(), kBanner.size() + c.out.size())), kBanner + c.out);
    EXPECT_EQ(r.err, c.err);
}

INSTANTIATE_TEST_SUITE_P(
    Parts, RowStatusNote,
    testing::Values(
        // -f_id ends standard output without a line end: the note starts a line of its own.
        NoteCase{"codes_id",
                 "AT49F010",
                 {"-f_id"},
                 "found(   TMS29):171f:   AT49F010 Atmel",
                 "\n" + UnconfirmedRowNote("AT49F010", "die Kennungen")},
        NoteCase{"nothing_confirmed_id",
                 "M29F040",
                 {"-f_id"},
                 "found(   TMS29):e220:    M29F040 STMicroelectronics",
                 "\n" + UnconfirmedRowNote("M29F040", "die Kennungen, die Größe, die Löschaufteilung und die Zeiten")},
        NoteCase{"codes_and_layout_read",
                 "EN29F010",
                 {"-f_read", "out.bin"},
                 "found(     EON):201c:   EN29F010 EON Silicon Devices\nRom auslesen    ->  'out.bin'",
                 UnconfirmedRowNote("EN29F010", "die Kennungen und die Löschaufteilung")},
        // Every fact confirmed: no note.
        NoteCase{"confirmed_id", "AM29F040", {"-f_id"}, "found(   TMS29):a401:  TMS29F040 Texas Instruments", ""},
        NoteCase{"confirmed_read",
                 "SST39SF020A",
                 {"-f_read", "out.bin"},
                 "found(   TMS29):b6bf: SST39SF020A Silicon Storage Technology\n",
                 ""}));

// The chip list names no status and reaches no board.
TEST_F(RowStatusNote, ChipListHasNoNote)
{
    Board("port = 0\ndip32 = AT29C020\n");
    RunResult r = Run({"-f_idlist"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out.find("Hinweis"), std::string::npos);
}

} // namespace
