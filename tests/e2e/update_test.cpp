// -f_update across the families and both sockets, checked against the chip
// image before and after and the board's trace: bytes outside the range never
// change, the range reads as the file, exactly the units that needed it were
// erased or loaded, and a second run finds nothing to do.
#include "BoardRun.h"

#include <fstream>
#include <random>
#include <regex>

namespace {

struct Part {
    const char* name;
    size_t size;
    const char* socket;
    const char* sdp;    // page-write parts: "on" or "off", else empty
    uint32_t pageBytes; // page-write parts: the page a load rewrites
    uint32_t bootFirst; // a boot unit's first address (0: none at the top)
};

const Part kParts[] = {
    {"SST39SF010A", 131072, "DIP32", "", 0, 0},  {"A29001(1)T", 131072, "PLCC32", "", 0, 0x1C000},
    {"AT49F512", 65536, "DIP32", "", 0, 0},      {"28F001BX-T", 131072, "PLCC32", "", 0, 0x1E000},
    {"28F001BX-B", 131072, "DIP32", "", 0, 0},   {"28F512", 65536, "PLCC32", "", 0, 0},
    {"AT29C512", 65536, "DIP32", "", 128, 0},    {"W29EE512P", 65536, "PLCC32", "off", 128, 0},
    {"W29EE512P", 65536, "DIP32", "on", 128, 0},
};

enum class Change { Nothing, OneByte, ClearBits, OneSector, BootBlock, Everything };

struct Case {
    const char* name;
    Change change;
    uint32_t adr; // with len 0: no -adr/-len
    uint32_t len;
};

const Case kCases[] = {
    {"nothing", Change::Nothing, 0, 0},
    {"one byte", Change::OneByte, 0, 0},
    {"bits cleared only", Change::ClearBits, 0, 0},
    {"one sector", Change::OneSector, 0, 0},
    {"boot block", Change::BootBlock, 0, 0},
    {"everything", Change::Everything, 0, 0},
    {"one sector in a range across units", Change::OneSector, 0x1801, 0x2A00},
    {"everything in a range across units", Change::Everything, 0x0F80, 0x1100},
};

struct Span {
    uint32_t first;
    uint32_t last;
};

// The spans the chip erased or loaded, from the notes of the board's trace.
std::vector<Span> ErasedSpans(const std::string& trace, const Part& part, size_t skip = 0)
{
    static const std::regex kUnit("# (Sektor|Block) ([0-9a-f]+)-([0-9a-f]+): Loeschen gestartet");
    static const std::regex kPage("# Seite ([0-9a-f]+) geschrieben");
    std::vector<Span> spans;
    std::ifstream in(trace);
    std::string line;
    std::smatch m;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] != '#')
            continue;
        if (skip != 0) {
            --skip;
            continue;
        }
        if (std::regex_match(line, m, kUnit))
            spans.push_back({uint32_t(std::stoul(m[2], nullptr, 16)), uint32_t(std::stoul(m[3], nullptr, 16))});
        else if (std::regex_match(line, m, kPage)) {
            uint32_t first = uint32_t(std::stoul(m[1], nullptr, 16));
            spans.push_back({first, first + part.pageBytes - 1});
        } else if (line == "# Chip-Loeschen gestartet" || line == "# Chip geloescht")
            spans.push_back({0, uint32_t(part.size - 1)});
    }
    return spans;
}

std::string Changed(const std::string& chip, const Part& part, const Case& c, std::mt19937& random)
{
    std::string file = chip;
    auto noise = [&](size_t from, size_t count) {
        for (size_t i = from; i < from + count && i < file.size(); ++i)
            file[i] = static_cast<char>(random());
    };
    switch (c.change) {
    case Change::Nothing:
        break;
    case Change::OneByte:
        file[0x2345] = static_cast<char>(~file[0x2345]);
        break;
    case Change::ClearBits:
        file[0x2345] = static_cast<char>(file[0x2345] & 0x81);
        file[0x2346] = static_cast<char>(file[0x2346] & 0x18);
        break;
    case Change::OneSector:
        noise(0x2000, 0x1000);
        break;
    case Change::BootBlock:
        noise(part.bootFirst + 0x10, 0x40);
        break;
    case Change::Everything:
        noise(0, file.size());
        break;
    }
    return file;
}

class Update : public BoardRun {};

TEST_F(Update, ChangesOnlyTheRangeErasesOnlyWhatDiffersAndRepeatsAsNothingToDo)
{
    std::mt19937 random(24);
    for (const Part& part : kParts) {
        for (const Case& c : kCases) {
            SCOPED_TRACE(std::string(part.name) + " " + part.socket + " " + part.sdp + ": " + c.name);
            std::string chip(part.size, '\0');
            for (char& byte : chip)
                byte = static_cast<char>(random());
            dir.Write("chip.bin", chip);
            std::string socket = part.socket == std::string("DIP32") ? "dip32" : "plcc32";
            std::string board =
                "port = 0\ntrace = run.trace\n" + socket + " = " + part.name + "\n" + socket + ".image = chip.bin\n";
            if (*part.sdp)
                board += socket + ".sdp = " + part.sdp + "\n";
            Board(board);

            std::string wanted = Changed(chip, part, c, random);
            uint32_t first = c.len != 0 ? c.adr : 0;
            uint32_t count = c.len != 0 ? c.len : uint32_t(part.size);
            dir.Write("new.bin", wanted.substr(first, count));
            std::vector<std::string> args = {"-f_update", "new.bin"};
            if (c.len != 0)
                args.insert(args.end(), {"-adr", std::to_string(c.adr), "-len", std::to_string(c.len)});

            // Detection's own probe loads on an unprotected page-write chip
            // (put back before the action) are the first notes of any run.
            Run(OnBoard({"-f_id"}, part.socket));
            size_t detectionNotes = ErasedSpans(dir.File("run.trace"), part).size();
            RunResult run = Run(OnBoard(args, part.socket), "\n");
            ASSERT_EQ(run.status, 0) << run.out << run.err;
            std::string after = dir.Read("chip.bin");
            std::string expected = chip;
            expected.replace(first, count, wanted.substr(first, count));
            ASSERT_EQ(after == expected, true) << run.out;

            bool differs = expected != chip;
            EXPECT_EQ(run.out.find("nichts zu tun") == std::string::npos, differs) << run.out;
            EXPECT_EQ(run.out.find("identisch\n") != std::string::npos, differs) << run.out;
            if (!differs) {
                EXPECT_EQ(run.out.find("weiter mit <enter>"), std::string::npos) << "no prompt";
            }

            // Every erased or loaded span held a byte that had to change, and
            // every byte that needed an erase lay in one.
            bool pageWrite = part.pageBytes != 0;
            std::vector<Span> spans = ErasedSpans(dir.File("run.trace"), part, detectionNotes);
            for (const Span& span : spans)
                EXPECT_NE(chip.compare(span.first, span.last - span.first + 1, expected, span.first,
                                       span.last - span.first + 1),
                          0)
                    << "needless erase of " << span.first;
            for (uint32_t i = 0; i < part.size; ++i) {
                uint8_t had = uint8_t(chip[i]), wants = uint8_t(expected[i]);
                bool needsErase = pageWrite ? had != wants : (wants & ~had) != 0;
                if (!needsErase)
                    continue;
                bool covered = false;
                for (const Span& span : spans)
                    covered = covered || (i >= span.first && i <= span.last);
                ASSERT_TRUE(covered) << "byte " << i << " needed an erase";
            }

            RunResult again = Run(OnBoard(args, part.socket));
            EXPECT_EQ(again.status, 0);
            EXPECT_NE(again.out.find("nichts zu tun"), std::string::npos) << again.out;
            EXPECT_EQ(dir.Read("chip.bin"), expected);
        }
    }
}

} // namespace

namespace {

// A unit that fails names itself and how to finish; the same run again,
// once the chip works, completes the job.
TEST_F(Update, FailedUnitIsNamedAndTheSameRunAgainCompletesIt)
{
    struct Case {
        const char* part;
        const char* fault;
        const char* unit;
    };
    for (const Case& c : {Case{"SST39SF010A", "erase-timeout", "Sektor 0x02000-0x02fff"},
                          Case{"AM29F010B", "program-timeout", "Sektor 0x00000-0x03fff"},
                          Case{"28F001BX-B", "erase-timeout", "Block 0x02000-0x02fff"}}) {
        SCOPED_TRACE(c.part);
        std::string chip = Pattern(131072, 7);
        std::string wanted = chip;
        wanted[0x2345] = static_cast<char>(~wanted[0x2345]);
        dir.Write("chip.bin", chip);
        dir.Write("new.bin", wanted);
        std::string board = std::string("port = 0\ndip32 = ") + c.part + "\ndip32.image = chip.bin\n";
        Board(board + "dip32.fault = " + c.fault + "\n");
        RunResult failed = Run(OnBoard({"-f_update", "new.bin"}), "\n");
        EXPECT_EQ(failed.status, 7);
        EXPECT_NE(failed.out.find(std::string("Es ist ein Fehler aufgetreten: ") + c.unit), std::string::npos)
            << failed.out;
        EXPECT_NE(failed.out.find(std::string(c.unit) + " ist vielleicht gelöscht oder halb geschrieben. Dasselbe "
                                                        "-f_update noch einmal ausführen"),
                  std::string::npos)
            << failed.out;
        EXPECT_EQ(failed.out.find("identisch"), std::string::npos);

        Board(board);
        RunResult again = Run(OnBoard({"-f_update", "new.bin"}), "\n");
        EXPECT_EQ(again.status, 0) << again.out;
        EXPECT_EQ(dir.Read("chip.bin"), wanted);
    }
}

} // namespace
