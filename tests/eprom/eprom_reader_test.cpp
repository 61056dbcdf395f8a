#include "eprom/EpromReader.h"

#include "tests/fakes/BusRecorder.h"
#include "tests/sim/ModelBoard.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// Makes the text the next input on standard input.
void TypeIntoStdin(const std::string& text)
{
    char path[] = "/tmp/brenner-stdin-XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    close(fd);
    ASSERT_NE(std::freopen(path, "r", stdin), nullptr);
    unlink(path);
}

std::vector<uint8_t> FileBytes(const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        for (int c; (c = std::getc(file)) != EOF;)
            bytes.push_back(static_cast<uint8_t>(c));
        std::fclose(file);
    }
    return bytes;
}

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool FileExists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// A board whose socket answers with the value of one of the address ports
// (0 port A, 1 port B, 2 port C), so the image shows the address set-up of
// every byte. Cheap enough for a whole 1 MB EPROM.
class AddressEchoBoard : public Platform {
public:
    explicit AddressEchoBoard(int echoedPort) : echoed(echoedPort) { UsePlatform(this); }
    ~AddressEchoBoard() override { UsePlatform(nullptr); }

    uint8_t In(uint16_t port) override
    {
        if (port == 0x41)
            return counter = counter == 1 ? 240 : counter - 1;
        return port == 0x1F4 ? latched[echoed] : 0xFF;
    }
    void Out(uint16_t port, uint8_t value) override
    {
        if (port >= 0x1F0 && port < 0x1F3)
            latched[port - 0x1F0] = value;
    }
    void DisableInterrupts() override {}
    void EnableInterrupts() override {}
    void SleepMs(unsigned) override {}
    long Seconds() override { return 0; }

private:
    int echoed;
    uint8_t latched[3] = {};
    uint8_t counter = 240;
};

class EpromReadTest : public testing::Test {
protected:
    void SetUp() override
    {
        image = folder.File("rom.bin");
        TypeIntoStdin("\n");
    }

    // Runs the read and returns what it printed.
    std::string Read(const BoardAccess& board, uint16_t sizeKByte, bool expectSuccess = true,
                     const std::string& path = "")
    {
        testing::internal::CaptureStdout();
        EXPECT_EQ(EpromRead(board, (path.empty() ? image : path).c_str(), sizeKByte), expectSuccess);
        return testing::internal::GetCapturedStdout();
    }

    TempFolder folder;
    std::string image;
};

const BoardAccess kRevDDip{0x1F0, kRevD, kSocketDip32};
const BoardAccess kRevFDip{0x1F0, kRevF, kSocketDip32};

TEST_F(EpromReadTest, SetsUpEachAddressWithoutReadBackAndReadsTheSocket)
{
    BusRecorder bus;
    bus.latched[0x175] = 0xA5;
    Read(BoardAccess{0x170, kRevF, kSocketPlcc32}, 128);
    Lines trace = bus.Trace();
    ASSERT_EQ(trace.size(), 128u * 1024 * 4);
    EXPECT_EQ(Lines(trace.begin(), trace.begin() + 8), (Lines{"out 172 00", "out 171 00", "out 170 80", "in  175 a5",
                                                              "out 172 01", "out 171 00", "out 170 80", "in  175 a5"}));
    for (size_t i : {1, 2, 5, 6})
        EXPECT_GE(bus.TicksBetween(i - 1, i), 1u) << trace[i];
    EXPECT_GE(bus.TicksBetween(2, 3), 2u) << "from the address to the data";
    std::vector<uint8_t> bytes = FileBytes(image);
    EXPECT_EQ(bytes, std::vector<uint8_t>(128 * 1024, 0xA5));
}

struct AddressCase {
    uint16_t sizeKByte;
    int echoedPort;
    std::vector<std::pair<uint32_t, uint8_t>> addressAndPortValue;
};

class EpromAddressTest : public EpromReadTest, public testing::WithParamInterface<AddressCase> {};

TEST_P(EpromAddressTest, WiresTheAddressLinesForTheEpromSize)
{
    AddressEchoBoard board(GetParam().echoedPort);
    Read(kRevFDip, GetParam().sizeKByte);
    std::vector<uint8_t> bytes = FileBytes(image);
    ASSERT_EQ(bytes.size(), GetParam().sizeKByte * 1024u);
    for (auto [address, value] : GetParam().addressAndPortValue)
        EXPECT_EQ(bytes[address], value) << "address " << std::hex << address;
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, EpromAddressTest,
    testing::Values(AddressCase{16, 1, {{0x0000, 0x40}, {0x0100, 0x41}, {0x3FFF, 0x7F}}},
                    AddressCase{32, 1, {{0x0000, 0x00}, {0x4000, 0x40}, {0x7FFF, 0x7F}}},
                    AddressCase{1, 2, {{0x0000, 0x00}, {0x00FF, 0xFF}, {0x03FE, 0xFE}}},
                    AddressCase{64, 0, {{0x0000, 0x80}, {0xFFFF, 0x80}}},
                    AddressCase{256, 0, {{0x0000, 0x80}, {0x10000, 0x81}, {0x20000, 0x82}}},
                    AddressCase{512, 0, {{0x10000, 0x01}, {0x40000, 0x08}}},
                    AddressCase{1024, 0, {{0x20000, 0x02}, {0x40000, 0x08}, {0x80000, 0x04}, {0xFFFFF, 0x0F}}}));

// Each byte costs the board its five one-tick waits and a few port accesses
// of 100 ns, nothing more: a 128 KByte EPROM in about 0.55 s of board time.
TEST_F(EpromReadTest, ReadsEachByteInTheBoardTimeOfItsTickWaits)
{
    ModelBoard model("io_ns = 100\ndip32 = AT27C010\n");
    std::vector<uint8_t>& eprom = model.Bytes();
    for (size_t i = 0; i < eprom.size(); ++i)
        eprom[i] = static_cast<uint8_t>(i ^ i >> 8 ^ i >> 16);
    sim::Nanos start = model.Board().Now();
    Read(kRevFDip, 128);
    double ticks = static_cast<double>(model.Board().Now() - start) * 1193182 / 1e9;
    EXPECT_EQ(FileBytes(image), eprom);
    EXPECT_GT(ticks, 5.0 * eprom.size() - 1);
    EXPECT_LT(ticks, 6.0 * eprom.size());
}

struct RefusalCase {
    uint16_t sizeKByte;
    int16_t hardware;
    int16_t socket;
    const char* message;
};

const char kSizeRefusal[] = "Argument für Option '-e_size' fehlerhaft: 8|16|32|64|128|256|512|1024\n";
const char kPlccRefusal[] = "\n PLCC-EPROMs <=64 KByte können nicht mit dem Brennwerk ausgelesen werden.\n";
const char kRevisionRefusal[] = "\n Nur mit der RevF können EPROM's >64 KByte ausgelesen werden \n";

class EpromRefusalTest : public EpromReadTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(EpromRefusalTest, RefusesBeforeTouchingBoardOrFile)
{
    BusRecorder bus;
    const RefusalCase& c = GetParam();
    EXPECT_EQ(Read(BoardAccess{0x1F0, c.hardware, c.socket}, c.sizeKByte, false), c.message);
    EXPECT_TRUE(bus.Trace().empty());
    EXPECT_FALSE(FileExists(image));
}

INSTANTIATE_TEST_SUITE_P(Combinations, EpromRefusalTest,
                         testing::Values(RefusalCase{3, kRevF, kSocketDip32, kSizeRefusal},
                                         RefusalCase{0, kRevF, kSocketDip32, kSizeRefusal},
                                         RefusalCase{2048, kRevF, kSocketDip32, kSizeRefusal},
                                         RefusalCase{3, kRevF, kSocketPlcc32, kSizeRefusal},
                                         RefusalCase{100, kRevD, kSocketDip32, kSizeRefusal},
                                         RefusalCase{64, kRevF, kSocketPlcc32, kPlccRefusal},
                                         RefusalCase{1, kRevD, kSocketPlcc32, kPlccRefusal},
                                         RefusalCase{128, kRevD, kSocketDip32, kRevisionRefusal},
                                         RefusalCase{1024, kRevE, kSocketPlcc32, kRevisionRefusal}));

TEST_F(EpromReadTest, SmallSizesBelowTheMessagesListAreRead)
{
    for (uint16_t size : {1, 2, 4}) {
        AddressEchoBoard board(2);
        Read(kRevDDip, size);
        EXPECT_EQ(FileBytes(image).size(), size * 1024u);
    }
}

TEST_F(EpromReadTest, PrintsHintFileNameAndPageLines)
{
    AddressEchoBoard board(2);
    std::string output = Read(kRevDDip, 1);
    EXPECT_EQ(output, "\n Hinweis: auf die richtige Größe des EPROM's achten, da sonst\n"
                      "         eventuell falsche Daten ausgelesen werden können.\n"
                      "Rom auslesen -> '" +
                          image +
                          "'\n"
                          "Page: 00000000 - 000000ff\rPage: 00000100 - 000001ff\r"
                          "Page: 00000200 - 000002ff\rPage: 00000300 - 000003ff\r");
}

TEST_F(EpromReadTest, AsksForJumper5OnlyAbove64KByte)
{
    AddressEchoBoard board(2);
    EXPECT_EQ(Read(kRevDDip, 64).find("JP5"), std::string::npos);
    std::string output = Read(BoardAccess{0x1F0, kRevF, kSocketPlcc32}, 128);
    EXPECT_EQ(output.rfind("\n JP5 muss auf Position 2-3 gesetzt sein \n\n Weiter mit Enter ! \n\n Hinweis", 0), 0u);
    EXPECT_EQ(std::getc(stdin), EOF); // the Enter was read
}

TEST_F(EpromReadTest, ReportsAFileThatCannotBeCreated)
{
    BusRecorder bus;
    std::string path = folder.File("missing/rom.bin");
    std::string output = Read(kRevDDip, 1, false, path);
    EXPECT_NE(output.find("Fehler beim Öffnen der Datei '" + path + "'\n"), std::string::npos);
    EXPECT_TRUE(bus.Trace().empty());
}

TEST_F(EpromReadTest, ReportsAFileThatCannotBeWritten)
{
    AddressEchoBoard board(2);
    std::string output = Read(kRevDDip, 8, false, "/dev/full");
    EXPECT_TRUE(EndsWith(output, "\rFehler beim Schreiben der Datei '/dev/full'\n")) << output;
}

// Answers signature reads (address 0xC000 + i) with a scripted series.
class SignatureBoard : public BusRecorder {
public:
    explicit SignatureBoard(std::vector<uint8_t> bytes) : bytes(std::move(bytes))
    {
        reader = [this](uint16_t port) -> uint8_t {
            if (port != 0x1F4)
                return latched[port];
            return latched[0x1F1] == 0xC0 && latched[0x1F0] == 0 && latched[0x1F2] < 16 ? this->bytes[latched[0x1F2]]
                                                                                        : 0xEE;
        };
    }
    std::vector<uint8_t> bytes;
};

std::string HardId(const std::vector<uint8_t>& signature, bool known = true)
{
    SignatureBoard board(signature);
    TypeIntoStdin("\n");
    testing::internal::CaptureStdout();
    EXPECT_EQ(EpromHardId(kRevDDip), known);
    return testing::internal::GetCapturedStdout();
}

TEST(EpromHardId, AsksForJumpersDumpsSixteenBytesAndNamesTheChip)
{
    std::vector<uint8_t> signature = {0xBF, 0x07, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    EXPECT_EQ(HardId(signature), "Bitte sicherstellen, dass sich die Jumper in der richtigen\nPosition befinden:\n"
                                 "JP1 2-3, JP2 1-2, JP3 1-2!!!!(bitte keine 12V), JP4 2-3\nweiter mit <ENTER>\n"
                                 "bf 07 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f \n"
                                 "IDX: Flash-ROM 0x07bf - 128 KByte - SST SST29EE010\n");
}

TEST(EpromHardId, NamesEpromsAndUnknownIds)
{
    struct Case {
        uint8_t maker, device;
        const char* line;
        bool known;
    };
    const Case cases[] = {
        {0x1E, 0x8A, "IDX: EPROM 0x8a1e - 1024 KByte - Atmel AT27C080\n", true},
        {0x8F, 0xC4, "IDX: EPROM 0xc48f - 32 KByte - NMC !27C256Q oder !27C128Q\n", true},
        {0x8F, 0xC2, "IDX: EPROM 0xc28f - 8 KByte - NMC 27C64\n", true},
        {0x97, 0xD6, "IDX: EPROM 0xd697 - 128 KByte - TMS 27PC010\n", true},
        {0x00, 0x00, "IDX: 0x0000 - unbekannter Typ\n", false},
        {0xFF, 0xFF, "IDX: 0xffff - unbekannter Typ\n", false},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> signature(16, 0x55);
        signature[0] = c.maker;
        signature[1] = c.device;
        std::string line = c.line;
        std::string output = HardId(signature, c.known);
        EXPECT_TRUE(EndsWith(output, "\n" + line)) << output;
    }
}

TEST(EpromIdList, ListsBothTablesWithoutTheBoard)
{
    UsePlatform(nullptr);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(EpromIdList());
    std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(output.rfind("Folgende Flash-ROM Typen werden erkannt:\n"
                           "IDX: Flash-ROM 0x07bf -  128 KByte - SST SST29EE010\n"
                           "Folgende EPROM Typen werden erkannt:\n"
                           "IDX: EPROM     0x0401 -   32 KByte - AMD AM27256\n",
                           0),
              0u);
    EXPECT_NE(output.find("IDX: EPROM     0x4220 - 1024 KByte - ST M27C801\n"), std::string::npos);
    size_t lines = 0;
    for (char c : output)
        lines += c == '\n';
    EXPECT_EQ(lines, 2u + 1 + 25);
    EXPECT_TRUE(EndsWith(output, "\nIDX: EPROM     0x1598 -   64 KByte - Toshiba TMM27512\n"));
}

} // namespace
