// A careless user's mistakes end to end on the virtual board: unaligned
// patches on page-write chips, ranges at or past the chip's end, -len that
// would cut an image, empty images, short comparisons, reads past the end,
// numbers that are no plain number, pipes and devices where a file belongs,
// -adr with -f_erase, an EPROM output that cannot be written, and read-out
// files that are either complete or left as they were.
#include "BoardRun.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

namespace {

constexpr size_t k128K = 131072;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

struct Careless {
    const char* name;
    const char* part;
    size_t size;
    std::vector<std::string> args; // the action and its options
    int status;
    std::string out = "";   // part of standard output
    std::string err = "";   // standard error, exactly
    std::string patch = ""; // file of which patchBytes land at patchAt; empty: chip unchanged
    size_t patchAt = 0;
    size_t patchBytes = 0;
    std::string rc = ""; // brenner.rc in the current folder; "fifo": a FIFO of that name
    bool erasedChip = false;
    bool erased = false; // the chip reads 0xFF everywhere afterwards
    size_t readFrom = 0; // out.bin holds readBytes of the chip from readFrom
    size_t readBytes = 0;
    std::string notOut = ""; // never on standard output
    const char* hardware = "RevE";
    std::string jumpers = "";  // board-file jumpers, empty: as the chip needs
    std::string expected = ""; // the chip afterwards when it differs from the cases above
};

void PrintTo(const Careless& c, std::ostream* os) { *os << c.name; }

class CarelessUser : public BoardRun, public testing::WithParamInterface<Careless> {
protected:
    void SetUp() override
    {
        dir.Write("patch.bin", Pattern(11, 40));
        dir.Write("top.bin", Pattern(64, 41));
        dir.Write("page.bin", Pattern(256, 42));
        dir.Write("small.bin", Pattern(100, 3)); // the chip's first 100 bytes
        dir.Write("big.bin", Pattern(524288, 9));
        dir.Write("empty.bin", "");
        mkfifo(dir.File("fifo").c_str(), 0600);
    }

    std::string Chip(const Careless& c)
    {
        std::string chip = c.erasedChip ? std::string(c.size, '\xff') : Pattern(c.size, 3);
        dir.Write("chip.bin", chip);
        Board(std::string("port = 0\ndip32 = ") + c.part + "\ndip32.image = chip.bin\n" +
              (c.jumpers.empty() ? "" : "jumpers = " + c.jumpers + "\n"));
        if (c.rc == "fifo")
            mkfifo(dir.File("brenner.rc").c_str(), 0600);
        else if (!c.rc.empty())
            dir.Write("brenner.rc", c.rc);
        return chip;
    }
};

const std::string kAtEnd =
    "Anfangsadresse 0x20000 liegt hinter dem Ende des Chips: er hat 131072 Bytes (0x00000-0x1ffff).\n";
const std::string kBigFile =
    "Datei zu groß: 'big.bin' hat 524288 Bytes, der Chip 131072 Bytes (ab Adresse 0x00000: 131072 Bytes).\n";
const std::string kRcNotice = "Option -rc gesetzt, Datei nicht geöffnet werden: ";

TEST_P(CarelessUser, IsRefusedOrDoneExactlyAsAsked)
{
    const Careless& c = GetParam();
    std::string expected = Chip(c);
    RunResult r = Run(OnBoard(c.args, "DIP32", c.hardware), "\n");
    EXPECT_EQ(r.status, c.status) << r.out << r.err;
    EXPECT_TRUE(Contains(r.out, c.out)) << r.out;
    EXPECT_EQ(r.err, c.err);
    if (!c.notOut.empty()) {
        EXPECT_FALSE(Contains(r.out, c.notOut)) << r.out;
    }
    if (!c.patch.empty())
        expected.replace(c.patchAt, c.patchBytes, dir.Read(c.patch).substr(0, c.patchBytes));
    if (c.erased)
        expected.assign(c.size, '\xff');
    if (!c.expected.empty())
        expected = c.expected;
    EXPECT_TRUE(dir.Read("chip.bin") == expected) << "the chip changed where it must not";
    if (c.readBytes > 0) {
        EXPECT_TRUE(dir.Read("out.bin") == expected.substr(c.readFrom, c.readBytes));
    } else {
        EXPECT_FALSE(std::filesystem::exists(dir.File("out.bin")));
    }
}

const char* const kW29 = "W29EE011 oder AE29F1008";
// Unprotected as shipped, these chips take detection's probes as a page load;
// the page is loaded back before the action.
const std::string kPageZeroRestored = "Hinweis: Die Erkennung hatte die Seite 0x00000 in der DIP32-Fassung verändert; "
                                      "ihr alter Inhalt ist zurückgeschrieben.\n";

INSTANTIATE_TEST_SUITE_P(
    SafeFlash, CarelessUser,
    testing::Values(
        // Page-write chips load whole chip pages, the bytes around the patch
        // taken from the chip.
        Careless{"patch_in_a_page_W29EE011",
                 kW29,
                 k128K,
                 {"-f_write", "patch.bin", "-adr", "0x1234"},
                 0,
                 "identisch\n",
                 kPageZeroRestored +
                     "Hinweis: programmiert wird 0x01234-0x0123e, unverändert bleibt 0x00000-0x01233 und "
                     "0x0123f-0x1ffff.\n",
                 "patch.bin",
                 0x1234,
                 11},
        // 256-byte pages: the patch crosses from one into the next.
        Careless{"patch_across_pages_AT29C020",
                 "AT29C020",
                 2 * k128K,
                 {"-f_write", "patch.bin", "-adr", "0x12fa"},
                 0,
                 "identisch\n",
                 "Hinweis: Die Erkennung hatte die Seite 0x20000 in der DIP32-Fassung verändert; ihr alter Inhalt ist "
                 "zurückgeschrieben.\n" +
                     UnconfirmedRowNote("AT29C020", "die Kennungen") +
                     "Hinweis: programmiert wird 0x012fa-0x01304, unverändert bleibt 0x00000-0x012f9 und "
                     "0x01305-0x3ffff.\n",
                 "patch.bin",
                 0x12fa,
                 11},
        Careless{"patch_in_a_page_AT29C010A",
                 "AT29C010A",
                 k128K,
                 {"-f_write", "patch.bin", "-adr", "0x1234"},
                 0,
                 "identisch\n",
                 "Hinweis: programmiert wird 0x01234-0x0123e, unverändert bleibt 0x00000-0x01233 und "
                 "0x0123f-0x1ffff.\n",
                 "patch.bin",
                 0x1234,
                 11},
        Careless{"top_page_ST29EE010",
                 "ST29EE010",
                 k128K,
                 {"-f_write", "top.bin", "-adr", "0x1ffc0"},
                 0,
                 "identisch\n",
                 kPageZeroRestored +
                     "Hinweis: programmiert wird 0x1ffc0-0x1ffff, unverändert bleibt 0x00000-0x1ffbf.\n",
                 "top.bin",
                 0x1ffc0,
                 64},
        // A range that ends inside a write page leaves the rest as it was.
        Careless{"len_ends_inside_a_page",
                 "AM29F010",
                 k128K,
                 {"-f_write", "page.bin", "-len", "10"},
                 0,
                 "identisch\n",
                 "Hinweis: programmiert wird 0x00000-0x00009, unverändert bleibt 0x0000a-0x1ffff.\n",
                 "page.bin",
                 0,
                 10,
                 "",
                 true},
        Careless{"write_at_the_end",
                 "AM29F010",
                 k128K,
                 {"-f_write", "patch.bin", "-adr", "0x20000"},
                 7,
                 kAtEnd,
                 "",
                 "",
                 0,
                 0,
                 "",
                 false,
                 false,
                 0,
                 0,
                 "Jumper setzen"},
        Careless{"verify_at_the_end",
                 "AM29F010",
                 k128K,
                 {"-f_verify", "patch.bin", "-adr", "0x20000"},
                 7,
                 kAtEnd,
                 "",
                 "",
                 0,
                 0,
                 "",
                 false,
                 false,
                 0,
                 0,
                 "identisch"},
        Careless{"read_at_the_end", "AM29F010", k128K, {"-f_read", "out.bin", "-adr", "0x20000"}, 7, kAtEnd, ""},
        Careless{"address_beyond_32_bits",
                 "AM29F010",
                 k128K,
                 {"-f_write", "patch.bin", "-adr", "99999999999"},
                 1,
                 "Ungültige Zahl für Option -adr: 99999999999\n",
                 ""},
        // -len 0 is the whole chip; a -len that would cut the image is no way
        // round the size check.
        Careless{"len_0",
                 "AM29F010",
                 k128K,
                 {"-f_write", "big.bin", "-len", "0"},
                 7,
                 kBigFile,
                 "",
                 "",
                 0,
                 0,
                 "",
                 false,
                 false,
                 0,
                 0,
                 "Jumper setzen"},
        Careless{
            "len_0_in_the_rc_file", "AM29F010", k128K, {"-f_write", "big.bin"}, 7, kBigFile, "", "", 0, 0, "len = 0\n"},
        Careless{"len_past_the_end",
                 "AM29F010",
                 k128K,
                 {"-f_verify", "big.bin", "-len", "524288"},
                 7,
                 "Bereich zu groß: ab Adresse 0x00000 sollen 524288 Bytes verglichen werden, der Chip hat dort 131072 "
                 "Bytes.\n",
                 ""},
        Careless{"read_len_past_the_end",
                 "AM29F010",
                 k128K,
                 {"-f_read", "out.bin", "-len", "0x30000"},
                 7,
                 "Bereich zu groß: ab Adresse 0x00000 sollen 196608 Bytes gelesen werden, der Chip hat dort 131072 "
                 "Bytes.\n",
                 ""},
        // A -len past the chip's end is refused, however short the file.
        Careless{"short_file_with_a_long_len",
                 kW29,
                 k128K,
                 {"-f_write", "patch.bin", "-len", "0x80000"},
                 7,
                 "Bereich zu groß: ab Adresse 0x00000 sollen 524288 Bytes geschrieben werden, der Chip hat dort "
                 "131072 Bytes.\n",
                 kPageZeroRestored},
        // len in the configuration file cuts a read as it does the others,
        // and says so.
        Careless{"len_in_the_rc_file_cuts_a_read",
                 "AM29F010",
                 k128K,
                 {"-f_read", "out.bin"},
                 0,
                 "Rom auslesen",
                 "Hinweis: gelesen wird 0x00000-0x000ff, nicht gelesen wird 0x00100-0x1ffff.\n",
                 "",
                 0,
                 0,
                 "len = 0x100\n",
                 false,
                 false,
                 0,
                 256},
        Careless{"empty_image",
                 "AM29F010",
                 k128K,
                 {"-f_write", "empty.bin"},
                 7,
                 "Datei leer: 'empty.bin' hat keine Bytes.\n",
                 "",
                 "",
                 0,
                 0,
                 "",
                 false,
                 false,
                 0,
                 0,
                 "Jumper setzen"},
        Careless{"empty_comparison",
                 "AM29F010",
                 k128K,
                 {"-f_verify", "empty.bin"},
                 7,
                 "Datei leer: 'empty.bin' hat keine Bytes.\n",
                 "",
                 "",
                 0,
                 0,
                 "",
                 false,
                 false,
                 0,
                 0,
                 "identisch"},
        Careless{"device_as_image",
                 "AM29F010",
                 k128K,
                 {"-f_write", "/dev/null"},
                 7,
                 "Fehler beim Lesen der Datei '/dev/null' (keine reguläre Datei)\n",
                 ""},
        Careless{"short_comparison",
                 "AM29F040",
                 524288,
                 {"-f_verify", "small.bin"},
                 0,
                 "identisch\n",
                 "Hinweis: verglichen wird 0x00000-0x00063, nicht verglichen wird 0x00064-0x7ffff.\n"},
        // A read stops at the chip's last byte.
        Careless{"read_the_last_bytes",
                 "AM29F010",
                 k128K,
                 {"-f_read", "out.bin", "-adr", "0x1fff8", "-len", "8"},
                 0,
                 "Rom auslesen",
                 "Hinweis: gelesen wird 0x1fff8-0x1ffff, nicht gelesen wird 0x00000-0x1fff7.\n",
                 "",
                 0,
                 0,
                 "",
                 false,
                 false,
                 0x1fff8,
                 8},
        Careless{"read_from_an_odd_address",
                 "AM29F010",
                 k128K,
                 {"-f_read", "out.bin", "-adr", "1"},
                 0,
                 "Rom auslesen",
                 "Hinweis: gelesen wird 0x00001-0x1ffff, nicht gelesen wird 0x00000-0x00000.\n",
                 "",
                 0,
                 0,
                 "",
                 false,
                 false,
                 1,
                 k128K - 1},
        Careless{"negative_address",
                 "AM29F010",
                 k128K,
                 {"-f_id", "-adr", "-0x10"},
                 1,
                 "Ungültige Zahl für Option -adr: -0x10\n",
                 "w -adr hat als Parameter: -0x10\n"},
        Careless{
            "empty_address", "AM29F010", k128K, {"-f_id", "-adr", ""}, 1, "Ungültige Zahl für Option -adr: \n", ""},
        Careless{"address_after_blanks",
                 "AM29F010",
                 k128K,
                 {"-f_id", "-adr", " 16"},
                 1,
                 "Ungültige Zahl für Option -adr:  16\n",
                 ""},
        Careless{"negative_address_in_the_rc_file",
                 "AM29F010",
                 k128K,
                 {"-f_id"},
                 1,
                 "Ungültige Zahl für Option -adr: -16\n",
                 "",
                 "",
                 0,
                 0,
                 "adr = -16\n"},
        Careless{"eprom_size_beyond_16_bits",
                 "AM29F010",
                 k128K,
                 {"-e_read", "out.bin", "-e_size", "65664"},
                 1,
                 "Ungültige Zahl für Option -e_size: 65664\n",
                 ""},
        // A FIFO or a device is never read as an image or as the
        // configuration file, and nothing waits for a writer.
        Careless{"fifo_as_image",
                 "AM29F010",
                 k128K,
                 {"-f_write", "fifo"},
                 7,
                 "Fehler beim Lesen der Datei 'fifo' (eine Pipe lässt sich nur einmal lesen)\n",
                 ""},
        Careless{"fifo_as_comparison",
                 "AM29F010",
                 k128K,
                 {"-f_verify", "fifo", "-len", "16"},
                 7,
                 "Fehler beim Lesen der Datei 'fifo' (eine Pipe lässt sich nur einmal lesen)\n",
                 ""},
        Careless{"fifo_nobody_reads_as_output",
                 "AM29F010",
                 k128K,
                 {"-f_read", "fifo"},
                 7,
                 "Fehler beim Öffnen der Datei 'fifo'\n",
                 ""},
        Careless{"fifo_as_rc_file", "AM29F010", k128K, {"-f_id", "-rc", "fifo"}, 0, "AM29F010", kRcNotice + "fifo\n"},
        Careless{"device_as_rc_file",
                 "AM29F010",
                 k128K,
                 {"-f_id", "-rc", "/dev/zero"},
                 0,
                 "AM29F010",
                 kRcNotice + "/dev/zero\n"},
        Careless{
            "fifo_named_like_the_rc_file", "AM29F010", k128K, {"-help"}, 0, "diese Hilfeseite", "", "", 0, 0, "fifo"},
        Careless{"erase_with_an_address",
                 "AM29F010",
                 k128K,
                 {"-f_erase", "-adr", "0x100"},
                 0,
                 "OK\n",
                 "Hinweis: -f_erase löscht immer den ganzen Chip; -adr und -len gelten hier nicht.\n",
                 "",
                 0,
                 0,
                 "",
                 false,
                 true},
        // The EPROM output is checked before the JP5 prompt.
        Careless{"eprom_output_in_a_missing_folder",
                 "AT27C010",
                 k128K,
                 {"-e_read", "nofolder/e.bin", "-e_size", "128"},
                 7,
                 "Fehler beim Öffnen der Datei 'nofolder/e.bin'\n",
                 "",
                 "",
                 0,
                 0,
                 "",
                 false,
                 false,
                 0,
                 0,
                 "JP5",
                 "RevF"},
        // A wrong jumper stops the write after the one page that landed in
        // the wrong place, and a read before it starts.
        Careless{"jp1_open_on_a_256k_chip",
                 "SST39SF020A",
                 2 * k128K,
                 {"-f_write", "page.bin", "-adr", "0x30000"},
                 7,
                 "Jumper JP1 prüfen: Die Seite 0x30000 ist bei 0x10000 angekommen, A17 erreicht den Chip nicht.",
                 "Hinweis: programmiert wird 0x30000-0x300ff, unverändert bleibt 0x00000-0x2ffff und "
                 "0x30100-0x3ffff.\n",
                 "",
                 0,
                 0,
                 "",
                 true,
                 false,
                 0,
                 0,
                 "identisch",
                 "RevE",
                 "21113",
                 std::string(0x10000, '\xff') + Pattern(256, 42) + std::string(2 * k128K - 0x10100, '\xff')},
        Careless{"jp4_left_on_signature_set_up",
                 "AM29F040",
                 524288,
                 {"-f_read", "out.bin"},
                 7,
                 "Jumper JP4 prüfen: An 0x0c000-0x0c0ff liest der Chip nur seine ID-Codes 01 a4",
                 "",
                 "",
                 0,
                 0,
                 "",
                 false,
                 false,
                 0,
                 0,
                 "Rom auslesen",
                 "RevE",
                 "11133"}),
    [](const testing::TestParamInfo<Careless>& info) { return std::string(info.param.name); });

// Names of the files in the folder that a read-out left behind next to
// backup.bin.
std::vector<std::string> LeftOvers(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().rfind("backup.bin.", 0) == 0)
            names.push_back(entry.path().filename().string());
    return names;
}

// An interrupted or failed read-out leaves the old file and no temporary one;
// a finished one replaces it; a pipe gets the bytes directly.
TEST_F(BoardRun, ReadOutFileIsCompleteOrLeftAsItWas)
{
    const std::string old = "the backup of last week";
    dir.Write("eprom.bin", Pattern(k128K, 12));
    Board("port = 0\ndip32 = AT27C010\ndip32.image = eprom.bin\n");
    const std::vector<std::string> eprom = OnBoard({"-e_read", "backup.bin", "-e_size", "128"}, "DIP32", "RevF");
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGALRM, SIGUSR1}) {
        SCOPED_TRACE(signal);
        dir.Write("backup.bin", old);
        RunResult r = RunAndSignal(Options(eprom), "Weiter mit Enter", signal);
        EXPECT_EQ(r.status, 128 + signal);
        EXPECT_EQ(dir.Read("backup.bin"), old);
        EXPECT_TRUE(LeftOvers(dir.path()).empty());
    }
    RunResult ended = Run(eprom, "");
    EXPECT_EQ(ended.status, 7);
    EXPECT_EQ(dir.Read("backup.bin"), old);
    EXPECT_TRUE(LeftOvers(dir.path()).empty());

    RunResult done = Run(eprom, "\n");
    EXPECT_EQ(done.status, 0);
    EXPECT_TRUE(dir.Read("backup.bin") == Pattern(k128K, 12));
    EXPECT_TRUE(LeftOvers(dir.path()).empty());

    Board("port = 0\ndip32 = AM29F010\ndip32.image = eprom.bin\n");
    RunResult piped = Run(OnBoard({"-f_read", "/dev/stdout", "-len", "32"}));
    EXPECT_EQ(piped.status, 0);
    EXPECT_TRUE(Contains(piped.out, Pattern(32, 12)));
}

// Closed standard streams are never taken by the board file or an image: the
// prompt reads an ended input, the messages go nowhere, no file changes.
TEST_F(BoardRun, ClosedStandardStreamsTouchNoFile)
{
    struct Case {
        std::vector<std::string> action;
        std::string closed;
        int status;
    };
    const std::string chip = Pattern(k128K, 3);
    const std::string board = "port = 0\ndip32 = AM29F010\ndip32.image = chip.bin\n";
    for (const Case& c :
         {Case{{"-f_erase"}, "0", 7}, Case{{"-f_read", "out.bin"}, "12", 0}, Case{{"-f_read", "out.bin"}, "012", 0}}) {
        SCOPED_TRACE(c.action[0] + " closed " + c.closed);
        dir.Write("chip.bin", chip);
        Board(board);
        RunOptions options = Options(OnBoard(c.action));
        options.closed = c.closed;
        EXPECT_EQ(RunBrenner(options).status, c.status);
        EXPECT_TRUE(dir.Read("chip.bin") == chip);
        EXPECT_EQ(dir.Read("test.board"), board);
        if (c.status == 0) {
            EXPECT_TRUE(dir.Read("out.bin") == chip);
        }
    }
}

// Input that never ends a line or never gives a valid answer ends the run at
// the prompt or the menu, with the chip untouched.
TEST_F(BoardRun, EndlessInputEndsTheRun)
{
    struct Case {
        std::vector<std::string> args;
        std::string input;
    };
    std::string nines;
    for (int i = 0; i < 1000; ++i)
        nines += "9\n";
    const std::string chip = Pattern(k128K, 3);
    for (const Case& c : {Case{OnBoard({"-f_erase"}), std::string(1 << 20, '\0')},
                          Case{OnBoard({"-f_erase"}), std::string(1 << 20, 'y')},
                          Case{{"-f_id", "-socket", "DIP32", "-hardware", "RevE"}, nines},
                          Case{{"-f_id", "-socket", "DIP32", "-hardware", "RevE"}, std::string(1 << 20, '\0')},
                          Case{{"-f_id", "-port", "0", "-hardware", "RevE"}, std::string(1 << 20, '\n')}}) {
        SCOPED_TRACE(c.args[0] + " " + c.input.substr(0, 2));
        dir.Write("chip.bin", chip);
        Board("port = 0\ndip32 = AM29F010\ndip32.image = chip.bin\n");
        RunResult r = Run(c.args, c.input);
        EXPECT_EQ(r.status, 7);
        EXPECT_TRUE(Contains(r.out, "Eingabe beendet")) << r.out.substr(0, 2000);
        EXPECT_LT(r.out.size(), 10000u);
        EXPECT_TRUE(dir.Read("chip.bin") == chip);
    }
}

// The image is read once, before the prompt: a file replaced while the
// prompt waits is neither written nor compared.
TEST_F(BoardRun, ImageReplacedAtThePromptIsNotUsed)
{
    const std::string image = Pattern(100, 3);
    dir.Write("chip.bin", std::string(k128K, '\xff'));
    dir.Write("small.bin", image);
    Board("port = 0\ndip32 = AM29F010\ndip32.image = chip.bin\n");
    RunResult r = RunAndAnswer(Options(OnBoard({"-f_write", "small.bin"})), "weiter mit <enter>",
                               [this] { dir.Write("small.bin", Pattern(2 * k128K, 8)); });
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_TRUE(Contains(r.out, "identisch\n")) << r.out;
    EXPECT_TRUE(dir.Read("chip.bin") == image + std::string(k128K - 100, '\xff'));
}

// Board files and bus scripts are read within bounds: a binary or huge board
// file, a NUL in a value, a device or a FIFO as script end the run at once
// with a short message.
TEST_F(BoardRun, InputsAreReadWithinBounds)
{
    struct Case {
        std::string program;
        std::string board; // board-file text
        std::string script;
        int status;
        std::string message;
    };
    std::string binary = Pattern(3000, 1);
    const std::string board = "port = 0\ndip32 = AM29F010\n";
    for (const Case& c :
         {Case{"", std::string(3 << 20, '#'), "", 8, "ist größer als 65536 Bytes"},
          Case{"", binary, "", 8, "Steuerzeichen"},
          Case{"", std::string("port = 0\ndip32 = AM29F010\0 x\n", 29), "", 8, "Zeile 2: Steuerzeichen 0x00"},
          Case{BRENNER_BUS_EXE, board, "/dev/zero", 2, "keine reguläre Datei"},
          Case{BRENNER_BUS_EXE, board, dir.File("fifo"), 2, "keine reguläre Datei"}}) {
        SCOPED_TRACE(c.message);
        mkfifo(dir.File("fifo").c_str(), 0600);
        Board(c.board);
        RunOptions options = Options(OnBoard({"-f_id"}));
        if (!c.program.empty()) {
            options.program = c.program;
            options.args = {dir.File("test.board"), c.script};
        }
        RunResult r = RunBrenner(options);
        EXPECT_EQ(r.status, c.status);
        EXPECT_TRUE(Contains(r.err, c.message)) << r.err.substr(0, 500);
        EXPECT_LT(r.err.size(), 500u);
    }
}

// The board's images are rewritten, never replaced by something else: a file
// named like a temporary one is left alone, a link is written through, a
// read-only image is refused before anything is done, and a file another run
// holds locked is neither a trace nor an output file.
TEST_F(BoardRun, BoardImagesAreRewrittenInPlace)
{
    const std::string chip = Pattern(k128K, 3);
    const std::string erased(k128K, '\xff');
    const std::string mine = "a file of the user's";
    auto start = [&](const std::string& extra) {
        dir.Write("chip.bin", chip);
        Board("port = 0\ndip32 = AM29F010\ndip32.image = link.bin\n" + extra);
    };
    std::filesystem::remove(dir.File("link.bin"));
    std::filesystem::create_symlink("chip.bin", dir.File("link.bin"));

    start("trace = chip.bin.tmp\n");
    dir.Write("link.bin.tmp", mine);
    EXPECT_EQ(Run(OnBoard({"-f_erase"}), "\n").status, 0);
    EXPECT_TRUE(dir.Read("chip.bin") == erased);
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("link.bin")));
    EXPECT_EQ(dir.Read("link.bin.tmp"), mine);
    EXPECT_NE(dir.Read("chip.bin.tmp").find(" out "), std::string::npos);

    start("");
    std::filesystem::permissions(dir.File("chip.bin"), std::filesystem::perms::owner_read);
    RunResult r = Run(OnBoard({"-f_erase"}), "\n");
    EXPECT_EQ(r.status, 8);
    EXPECT_TRUE(Contains(r.err, "schreibgeschützt")) << r.err;
    EXPECT_FALSE(Contains(r.out, "Chip wird gelöscht")) << r.out;
    std::filesystem::permissions(dir.File("chip.bin"), std::filesystem::perms::owner_all);
    EXPECT_TRUE(dir.Read("chip.bin") == chip);

    // Another run holds other.bin locked, as it holds its images.
    dir.Write("other.bin", mine);
    int held = open(dir.File("other.bin").c_str(), O_RDONLY);
    ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
    start("trace = other.bin\n");
    EXPECT_EQ(Run(OnBoard({"-f_id"})).status, 8);
    start("");
    RunResult read = Run(OnBoard({"-f_read", "other.bin"}));
    EXPECT_EQ(read.status, 7);
    EXPECT_TRUE(Contains(read.out, "wird nicht überschrieben")) << read.out;
    close(held);
    EXPECT_EQ(dir.Read("other.bin"), mine);
    EXPECT_TRUE(dir.Read("chip.bin") == chip);
}

// An output file that cannot be replaced through a temporary file is checked
// before the chip is read: a long name gets a short temporary name, a link
// whose file is missing is written through, a folder that takes no new file
// gets the file written in place with a note, and every refusal says why.
TEST_F(BoardRun, OutputFilesAreCheckedBeforeTheChipIsRead)
{
    const std::string chip = Pattern(k128K, 3);
    dir.Write("chip.bin", chip);
    Board("port = 0\ndip32 = AM29F010\ndip32.image = chip.bin\n");
    const std::string longName(250, 'n');
    RunResult r = Run(OnBoard({"-f_read", longName}));
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(dir.Read(longName) == chip);

    std::filesystem::create_symlink("made/by/link.bin", dir.File("dangling"));
    r = Run(OnBoard({"-f_read", "dangling"}));
    EXPECT_EQ(r.status, 7);
    EXPECT_TRUE(Contains(r.out, "Fehler beim Öffnen der Datei 'dangling'\nGrund: ")) << r.out;
    EXPECT_TRUE(Contains(r.out, "made/by')")) << r.out;
    EXPECT_FALSE(Contains(r.out, "Dauer")) << r.out;
    std::filesystem::create_directories(dir.File("made/by"));
    EXPECT_EQ(Run(OnBoard({"-f_read", "dangling"})).status, 0);
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("dangling")));
    EXPECT_TRUE(dir.Read("made/by/link.bin") == chip);

    if (geteuid() == 0)
        return; // root writes into any folder
    std::filesystem::create_directory(dir.File("locked"));
    dir.Write("locked/out.bin", "old");
    std::filesystem::permissions(dir.File("locked"),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    r = Run(OnBoard({"-f_read", "locked/out.bin"}));
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(Contains(r.err, "wird direkt überschrieben, nicht über eine temporäre Datei")) << r.err;
    EXPECT_TRUE(dir.Read("locked/out.bin") == chip);
    r = Run(OnBoard({"-f_read", "locked/new.bin"}));
    EXPECT_EQ(r.status, 7);
    EXPECT_TRUE(Contains(r.out, "Grund: Permission denied")) << r.out;
    std::filesystem::permissions(dir.File("locked"), std::filesystem::perms::owner_all);
}

// Output that does not arrive is a failure: messages to a full device end
// with status 7.
TEST_F(BoardRun, OutputToAFullDeviceFails)
{
    dir.Write("chip.bin", Pattern(k128K, 3));
    dir.Write("same.bin", Pattern(k128K, 3));
    Board("port = 0\ndip32 = AM29F010\ndip32.image = chip.bin\n");
    for (const std::vector<std::string>& args :
         {OnBoard({"-f_id"}), OnBoard({"-f_verify", "same.bin"}), std::vector<std::string>{"-f_idlist"}}) {
        SCOPED_TRACE(args[0]);
        RunOptions options = Options(args);
        // As "brenner ... > /dev/full" in a shell.
        options.program = "/bin/sh";
        options.args.insert(options.args.begin(), {"-c", "exec \"$0\" \"$@\" > /dev/full", BRENNER_EXE});
        RunResult r = RunBrenner(options);
        EXPECT_EQ(r.status, 7) << r.err;
        EXPECT_TRUE(Contains(r.err, "Fehler beim Schreiben der Ausgabe")) << r.err;
    }
}

} // namespace
