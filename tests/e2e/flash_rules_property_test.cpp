// Random runs of the program across the chip families and both sockets, each
// checked against the chip images before and after it:
// 1. a chip byte outside the range of -f_write or -f_update never changes;
// 2. identifying, reading and comparing never change a chip, in either socket;
// 3. status 0 only when everything asked was done, otherwise status 7 and a
//    message; a request that can be done without a fault is done.
// The chips' contents hold catalogue IDs where the drivers read IDs, now and
// then the bus is slow (the probes may then change a page, which the run must
// name and fail on) and standard streams start closed.
// The seed is printed; BRENNER_PROPERTY_SEED repeats a run of another seed.
#include "BoardRun.h"
#include "chips/catalogue/Catalogue.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <sstream>

namespace {

enum class Family { Jedec, BootBlock, Pulse, PageWrite };

struct Part {
    const char* name;
    size_t size;
    Family family;
};

const Part kParts[] = {
    {"AM29F010", 131072, Family::Jedec},
    {"SST39SF010A", 131072, Family::Jedec},
    {"AM29F002(N)T", 262144, Family::Jedec},
    {"EN29F002(N)T", 262144, Family::Jedec},
    {"28F001BX-T", 131072, Family::BootBlock},
    {"28F001BX-B", 131072, Family::BootBlock},
    {"28F512", 65536, Family::Pulse},
    {"28F010", 131072, Family::Pulse},
    {"AT29C512", 65536, Family::PageWrite},
    {"AT29C010A", 131072, Family::PageWrite},
    {"ST29EE010", 131072, Family::PageWrite},
    {"W29EE011 oder AE29F1008", 131072, Family::PageWrite},
    {"W29C020 oder AE29F2008", 262144, Family::PageWrite},
};

const char* const kActions[] = {"-f_id",    "-f_read",  "-f_verify", "-f_verify", "-f_write",
                                "-f_write", "-f_write", "-f_erase",  "-f_update", "-f_update"};
const char* const kFaults[] = {"program-timeout", "erase-timeout", "erase-incomplete"};
const char* const kFailureWords[] = {"Fehler",
                                     "Unterschied",
                                     "Timeout",
                                     "Datei",
                                     "Anfangsadresse",
                                     "Bereich",
                                     "Chip nicht gelöscht",
                                     "Nicht alle Bytes",
                                     "nicht sicher erkennbar",
                                     "Eingabe beendet",
                                     "Erkennung abgebrochen",
                                     "unbekannter Typ"};
// Bus addresses where the drivers read ID codes, folded into a smaller chip.
constexpr uint32_t kIdPlaces[] = {0x00000, 0x00100, 0x20000, 0x20100, 0x40000, 0x40100};
const char* const kClosedStreams[] = {"0", "1", "2", "012"};

// The catalogue ID of a part, by its name.
uint16_t OwnId(const Part& part)
{
    for (const CatalogueRow& row : kCatalogue)
        if (std::string(row.name) == part.name)
            return row.id;
    return 0;
}

// Whether the chip's array holds its own ID where a driver reads one: the
// run cannot tell whether the chip answered and may refuse.
bool HoldsOwnId(const Part& part, const std::string& contents)
{
    uint16_t id = OwnId(part);
    for (uint32_t place : kIdPlaces) {
        size_t at = place % contents.size();
        if (static_cast<uint8_t>(contents[at]) == (id & 0xFF) &&
            static_cast<uint8_t>(contents[(at + 1) % contents.size()]) == id >> 8)
            return true;
    }
    return false;
}

// One chip in a socket: its part, contents and board settings.
struct SocketSetup {
    const Part* part = nullptr;
    std::string contents;
    std::string sdp;   // page-write parts: "on" or "off"
    std::string fault; // empty: none
};

// One run: the chips, the action, its range and image.
struct RandomRun {
    SocketSetup dip32, plcc32;
    bool onPlcc = false;
    std::string action;
    uint32_t start = 0;
    bool lenGiven = false;
    uint32_t len = 0;
    std::string image;
    unsigned ioNs = 0;  // 0: the board's default
    std::string closed; // standard streams that start closed

    SocketSetup& Acting() { return onPlcc ? plcc32 : dip32; }
    SocketSetup& Other() { return onPlcc ? dip32 : plcc32; }
    const SocketSetup& Acting() const { return onPlcc ? plcc32 : dip32; }
    const SocketSetup& Other() const { return onPlcc ? dip32 : plcc32; }
};

class Generator {
public:
    explicit Generator(unsigned seed) : random(seed) {}

    RandomRun Next()
    {
        RandomRun run;
        run.onPlcc = Chance(2);
        const Part& part = kParts[Below(sizeof kParts / sizeof kParts[0])];
        // The jumpers follow the chip in DIP32, so a chip in PLCC32 gets a
        // twin of its own type there.
        const Part& other = run.onPlcc ? part : kParts[Below(sizeof kParts / sizeof kParts[0])];
        run.Acting() = Socket(part);
        run.Other() = Socket(other);
        if (Chance(10))
            run.Acting().fault = kFaults[Below(3)];
        run.action = kActions[Below(sizeof kActions / sizeof kActions[0])];
        // A slow bus for identifying, reading and comparing.
        if (Chance(6) && run.action != "-f_write" && run.action != "-f_erase" && run.action != "-f_update")
            run.ioNs = static_cast<unsigned>(10000 + Below(10001));
        if (run.ioNs == 0 && Chance(8))
            run.closed = kClosedStreams[Below(sizeof kClosedStreams / sizeof kClosedStreams[0])];
        const size_t size = part.size;
        run.start = Start(size);
        run.lenGiven = Chance(2);
        if (run.lenGiven)
            run.len = Length(size, run.start);
        run.image = Image(run, size);
        return run;
    }

private:
    bool Chance(unsigned oneIn) { return Below(oneIn) == 0; }
    size_t Below(size_t bound) { return std::uniform_int_distribution<size_t>(0, bound - 1)(random); }

    std::string Bytes(size_t count)
    {
        std::string bytes(count, '\0');
        for (char& byte : bytes)
            byte = static_cast<char>(Below(256));
        return bytes;
    }

    SocketSetup Socket(const Part& part)
    {
        SocketSetup socket;
        socket.part = &part;
        socket.contents = Chance(3) ? std::string(part.size, '\xff') : Bytes(part.size);
        // Catalogue IDs where the drivers read IDs; a chip that ignores a
        // driver's ID command shows them.
        for (uint32_t place : kIdPlaces) {
            if (!Chance(2))
                continue;
            uint16_t id = kCatalogue[Below(sizeof kCatalogue / sizeof kCatalogue[0])].id;
            if (Chance(8))
                id = OwnId(part);
            socket.contents[place % part.size] = static_cast<char>(id & 0xFF);
            socket.contents[(place + 1) % part.size] = static_cast<char>(id >> 8);
        }
        if (part.family == Family::PageWrite)
            socket.sdp = Chance(2) ? "on" : "off";
        return socket;
    }

    // Mostly inside the chip, at and off page boundaries; now and then at or
    // past its end.
    uint32_t Start(size_t size)
    {
        switch (Below(6)) {
        case 0:
            return 0;
        case 1:
            return static_cast<uint32_t>(Below(size / 128) * 128 + Below(3) * 61);
        case 2:
            return static_cast<uint32_t>(size - 1 - Below(300));
        case 3:
            return static_cast<uint32_t>(size + Below(2) * Below(size));
        default:
            return static_cast<uint32_t>(Below(size));
        }
    }

    uint32_t Length(size_t size, uint32_t start)
    {
        size_t room = start < size ? size - start : 0;
        switch (Below(5)) {
        case 0:
            return 0;
        case 1:
            return static_cast<uint32_t>(room + 1 + Below(size));
        default:
            return static_cast<uint32_t>(1 + Below(std::min<size_t>(room + 16, 3000)));
        }
    }

    // Empty now and then, mostly a few KB, sometimes all the room or more;
    // often what the chip holds, or a part of its bits, so that comparisons
    // agree and writes need no erase.
    std::string Image(RandomRun& run, size_t size)
    {
        size_t room = run.start < size ? size - run.start : 0;
        size_t bytes = Chance(12) ? 0 : Chance(5) ? room + Below(2) * Below(4096) : 1 + Below(6000);
        std::string image = Bytes(bytes);
        const std::string& chip = run.Acting().contents;
        unsigned kind = static_cast<unsigned>(Below(3));
        for (size_t i = 0; i < bytes && run.start + i < size && kind > 0; ++i) {
            char own = chip[run.start + i];
            image[i] = kind == 1 ? own : static_cast<char>(own & image[i]);
        }
        return image;
    }

    std::mt19937 random;
};

std::string Describe(const RandomRun& run)
{
    std::ostringstream text;
    text << run.action << " on " << (run.onPlcc ? "PLCC32 " : "DIP32 ") << run.Acting().part->name << " (sdp "
         << (run.Acting().sdp.empty() ? "-" : run.Acting().sdp) << ", fault "
         << (run.Acting().fault.empty() ? "none" : run.Acting().fault) << "), other " << run.Other().part->name
         << " (sdp " << (run.Other().sdp.empty() ? "-" : run.Other().sdp) << "), -adr 0x" << std::hex << run.start;
    if (run.lenGiven)
        text << " -len 0x" << run.len;
    text << ", image 0x" << run.image.size() << " bytes";
    if (run.ioNs)
        text << ", io_ns " << std::dec << run.ioNs;
    if (!run.closed.empty())
        text << ", closed " << run.closed;
    return text.str();
}

class FlashRules : public BoardRun {
protected:
    std::string SocketLines(const std::string& socket, const SocketSetup& setup, const std::string& imageName)
    {
        dir.Write(imageName, setup.contents);
        std::string lines = socket + " = " + setup.part->name + "\n" + socket + ".image = " + imageName + "\n";
        if (!setup.sdp.empty())
            lines += socket + ".sdp = " + setup.sdp + "\n";
        if (!setup.fault.empty())
            lines += socket + ".fault = " + setup.fault + "\n";
        return lines;
    }

    RunResult Start(RandomRun& run)
    {
        Board("port = 0\n" + SocketLines("dip32", run.dip32, "dip.bin") +
              SocketLines("plcc32", run.plcc32, "plcc.bin") +
              (run.ioNs ? "io_ns = " + std::to_string(run.ioNs) + "\n" : ""));
        dir.Write("image.bin", run.image);
        std::filesystem::remove(dir.File("out.bin"));
        std::vector<std::string> args = {run.action};
        if (run.action != "-f_id" && run.action != "-f_erase")
            args.push_back(run.action == "-f_read" ? "out.bin" : "image.bin");
        args.insert(args.end(), {"-adr", std::to_string(run.start)});
        if (run.lenGiven)
            args.insert(args.end(), {"-len", std::to_string(run.len)});
        RunOptions options = Options(OnBoard(args, run.onPlcc ? "PLCC32" : "DIP32"), "\n");
        options.closed = run.closed;
        return RunBrenner(options);
    }
};

// Bytes of the image that the range takes, counted from the start address.
size_t Taken(const RandomRun& run)
{
    return run.lenGiven && run.len != 0 ? std::min<size_t>(run.len, run.image.size()) : run.image.size();
}

// Whether the request can be done in full on a chip without a fault.
bool Feasible(const RandomRun& run, const std::string& chip)
{
    size_t size = chip.size();
    size_t room = run.start < size ? size - run.start : 0;
    if (run.action == "-f_id" || run.action == "-f_erase")
        return true;
    if (run.start >= size)
        return false;
    // A -len past the chip's end is refused, however short the image.
    if (run.lenGiven && run.len > room)
        return false;
    if (run.action == "-f_read")
        return true;
    size_t taken = Taken(run);
    if (taken == 0 || taken > room)
        return false;
    if (run.action == "-f_update")
        return true;
    bool pageWrite = run.Acting().part->family == Family::PageWrite;
    for (size_t i = 0; i < taken; ++i) {
        auto own = static_cast<uint8_t>(chip[run.start + i]);
        auto wanted = static_cast<uint8_t>(run.image[i]);
        if (run.action == "-f_verify" ? own != wanted : !pageWrite && (wanted & ~own) != 0)
            return false;
    }
    return true;
}

bool Reports(const RunResult& r)
{
    for (const char* word : kFailureWords)
        if (r.out.find(word) != std::string::npos || r.err.find(word) != std::string::npos)
            return true;
    return false;
}

// Every 256-byte page of the chip that changed is named in the messages.
bool ChangesNamed(const std::string& before, const std::string& after, const std::string& messages)
{
    for (size_t page = 0; page < before.size(); page += 256) {
        if (before.compare(page, 256, after, page, 256) == 0)
            continue;
        char name[32];
        std::snprintf(name, sizeof name, "Seite 0x%05zx", page);
        if (messages.find(name) == std::string::npos)
            return false;
    }
    return true;
}

bool Says(const RunResult& r, const char* text) { return r.out.find(text) != std::string::npos; }

void CheckRun(const RandomRun& run, const RunResult& r, const std::string& actingAfter, const std::string& otherAfter,
              const std::string& readOut)
{
    const std::string& before = run.Acting().contents;
    const size_t size = before.size();
    const bool prompted = run.action == "-f_write" || run.action == "-f_erase" || run.action == "-f_update";
    const bool inputClosed = run.closed.find('0') != std::string::npos;
    // A slow bus may let the probes load a page; the run names it and fails.
    if (run.ioNs && r.status == 7 && Says(r, "Erkennung abgebrochen")) {
        EXPECT_TRUE(ChangesNamed(before, actingAfter, r.err)) << "a page changed without a word:\n" << r.err;
        EXPECT_TRUE(otherAfter == run.Other().contents) << "the chip in the other socket changed";
        return;
    }
    EXPECT_TRUE(otherAfter == run.Other().contents) << "the chip in the other socket changed";
    ASSERT_TRUE(r.status == 0 || r.status == 7) << r.out << r.err;
    if (Says(r, "nicht sicher erkennbar")) {
        EXPECT_TRUE(HoldsOwnId(*run.Acting().part, before)) << "refused a chip whose array holds no ID of its own";
    }
    if (inputClosed && prompted) {
        EXPECT_EQ(r.status, 7) << "went on without an answer at the prompt";
    }
    if (run.action == "-f_write" || run.action == "-f_update") {
        size_t from = std::min<size_t>(run.start, size);
        size_t to = std::min(size, from + Taken(run));
        EXPECT_TRUE(actingAfter.compare(0, from, before, 0, from) == 0 &&
                    actingAfter.compare(to, std::string::npos, before, to, std::string::npos) == 0)
            << "a byte outside the range changed";
        if (r.status == 0) {
            EXPECT_TRUE(actingAfter.compare(from, to - from, run.image, 0, to - from) == 0) << "not written";
        }
    }
    if (!prompted || (inputClosed && prompted)) {
        EXPECT_TRUE(actingAfter == before) << "the chip changed";
    } else if (run.action == "-f_erase" && r.status == 0) {
        EXPECT_EQ(actingAfter, std::string(size, '\xff')) << "not erased";
    }
    if (r.status == 7) {
        if (run.closed.find('1') == std::string::npos) {
            EXPECT_TRUE(Reports(r)) << "failure without a message:\n" << r.out << r.err;
        }
        EXPECT_FALSE(r.out.size() >= 10 && r.out.compare(r.out.size() - 10, 10, "identisch\n") == 0) << r.out;
        bool excused = !run.Acting().fault.empty() || run.ioNs != 0 || (inputClosed && prompted) ||
                       Says(r, "nicht sicher erkennbar") ||
                       (run.closed.find('1') != std::string::npos && HoldsOwnId(*run.Acting().part, before));
        if (!excused) {
            EXPECT_FALSE(Feasible(run, before)) << "a request that could be done failed:\n" << r.out << r.err;
        }
        return;
    }
    EXPECT_TRUE(Feasible(run, before)) << "status 0 for a request that cannot be done:\n" << r.out << r.err;
    if (run.action == "-f_read") {
        size_t wanted = run.lenGiven && run.len != 0 ? run.len : size - run.start;
        EXPECT_GE(readOut.size(), wanted);
        EXPECT_TRUE(before.compare(run.start, readOut.size(), readOut) == 0) << "read-out differs from the chip";
    }
}

TEST_F(FlashRules, HoldForRandomRunsAcrossFamiliesAndSockets)
{
    const char* seedText = std::getenv("BRENNER_PROPERTY_SEED");
    const unsigned seed = seedText ? static_cast<unsigned>(std::strtoul(seedText, nullptr, 0)) : 20261213u;
    constexpr int kRuns = 40;
    std::cout << "seed " << seed << " (BRENNER_PROPERTY_SEED), " << kRuns << " runs\n";
    Generator generator(seed);
    for (int i = 0; i < kRuns; ++i) {
        RandomRun run = generator.Next();
        SCOPED_TRACE("run " + std::to_string(i) + ": " + Describe(run));
        RunResult r = Start(run);
        CheckRun(run, r, dir.Read(run.onPlcc ? "plcc.bin" : "dip.bin"), dir.Read(run.onPlcc ? "dip.bin" : "plcc.bin"),
                 dir.Read("out.bin"));
    }
}

} // namespace
