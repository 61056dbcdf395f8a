#include "sim/BoardFile.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using sim::BoardConfig;

bool Parse(const std::string& text, BoardConfig& config, std::string& error)
{
    return sim::ParseBoardText(text, "demo.board", "/boards", config, error);
}

TEST(BoardFile, EmptyFileGivesDefaults)
{
    BoardConfig config;
    std::string error;
    ASSERT_TRUE(Parse("", config, error)) << error;
    EXPECT_EQ(config.port, 0);
    EXPECT_EQ(config.drives, 0u);
    EXPECT_EQ(config.jumpers, "22223");
    EXPECT_FALSE(config.dip32.occupied);
    EXPECT_FALSE(config.plcc32.occupied);
    EXPECT_EQ(config.portaStuck, 0);
    EXPECT_EQ(config.ioNs, 1000u);
    EXPECT_EQ(config.trace, "");
}

TEST(BoardFile, ReadsEveryKeyWithCommentsBlanksAndPaths)
{
    const char* text = "# a board on the second port\n"
                       "\n"
                       "port = 1\n"
                       "   drives =  0 3  \n"
                       "jumpers = 12321\n"
                       "dip32 = AM29F040\n"
                       "dip32.image = images/am.bin\n"
                       "dip32.fault = erase-incomplete\n"
                       "dip32.sdp = off\n"
                       "dip32.idmode = on\n"
                       "dip32.status = 0x98\n"
                       "plcc32 = TMS 27C256\n"
                       "plcc32.image = /abs/eprom.bin\n"
                       "plcc32.fault = program-timeout\n"
                       "porta_stuck = 0x81\n"
                       "io_ns = 250\n"
                       "trace=run.trace\n";
    BoardConfig config;
    std::string error;
    ASSERT_TRUE(Parse(text, config, error)) << error;
    EXPECT_EQ(config.port, 1);
    EXPECT_EQ(config.drives, 0x9u);
    EXPECT_EQ(config.jumpers, "12321");
    EXPECT_EQ(config.dip32.part.info.name, "AM29F040");
    EXPECT_EQ(config.dip32.part.info.bytes, 512u * 1024);
    EXPECT_EQ(config.dip32.image, "/boards/images/am.bin");
    EXPECT_EQ(config.dip32.imageLine, 7);
    EXPECT_EQ(config.dip32.settings.fault, sim::Fault::EraseIncomplete);
    EXPECT_EQ(config.dip32.settings.protectedWrites, false);
    EXPECT_EQ(config.dip32.settings.status, 0x98);
    EXPECT_TRUE(config.dip32.settings.startsInIdMode);
    EXPECT_FALSE(config.plcc32.settings.startsInIdMode);
    EXPECT_EQ(config.plcc32.settings.protectedWrites, std::nullopt) << "the part's factory state";
    EXPECT_EQ(config.plcc32.settings.status, 0x80);
    EXPECT_TRUE(config.plcc32.part.eprom);
    EXPECT_EQ(config.plcc32.part.info.bytes, 32u * 1024);
    EXPECT_EQ(config.plcc32.image, "/abs/eprom.bin");
    EXPECT_EQ(config.plcc32.settings.fault, sim::Fault::ProgramTimeout);
    EXPECT_EQ(config.portaStuck, 0x81);
    EXPECT_EQ(config.ioNs, 250u);
    EXPECT_EQ(config.trace, "/boards/run.trace");
}

// From the pin functions of the part: A17 and A18 follow their lines, RESET#
// gets the 5 V rail, Vpp and RP# the 12 V rail, unconnected pins stay open.
TEST(BoardFile, AutoJumpersFollowTheParts)
{
    struct Case {
        const char* text;
        const char* jumpers;
    } cases[] = {
        {"dip32 = AM29F040\nplcc32 = 28F001BX-T", "11113"},
        {"plcc32 = 28F001BX-T", "33313"},
        {"dip32 = AT29C512\njumpers = auto", "22113"},
        {"dip32 = 28F512", "23313"},
        {"plcc32 = AM29F002(N)B", "13113"},
        {"dip32 = SST39SF020A", "12113"},
        {"dip32 = M27C801", "11113"},
        {"port = none", "22223"},
        {"dip32 = AM29F040\njumpers = 33333", "33333"},
    };
    for (const Case& c : cases) {
        BoardConfig config;
        std::string error;
        ASSERT_TRUE(Parse(c.text, config, error)) << error;
        EXPECT_EQ(config.jumpers, c.jumpers) << c.text;
    }
}

TEST(BoardFile, PartNamesOfTheFlashAndEpromTables)
{
    struct Case {
        const char* name;
        uint32_t bytes;
        uint8_t maker;
        uint8_t device;
    } cases[] = {
        {"AM29F040", 512 * 1024, 0x01, 0xA4},
        {"W29EE011 oder AE29F1008", 128 * 1024, 0xDA, 0xC1},
        {"SST29EE010", 128 * 1024, 0xBF, 0x07},
        {"TMS 27C256", 32 * 1024, 0x97, 0x04},
        {"S 27C256", 32 * 1024, 0x15, 0x8C},
        {"AMD 27C128", 16 * 1024, 0x01, 0x16},
        {"Taiwan Microchip 27C128", 16 * 1024, 0x29, 0x83},
        {"M27C801", 1024 * 1024, 0x20, 0x42},
        {"!27C256Q oder !27C128Q", 32 * 1024, 0x8F, 0xC4},
        {"NMC27C256Q", 32 * 1024, 0x8F, 0xC4},
        {"27C64", 8 * 1024, 0x8F, 0xC2},     // 64 Kbit, as its datasheet says
        {"27PC010", 128 * 1024, 0x97, 0xD6}, // 1 Mbit
        {"AM28F020", 256 * 1024, 0x01, 0x2A},
    };
    for (const Case& c : cases) {
        sim::BoardPart part;
        ASSERT_TRUE(sim::FindPart(c.name, part)) << c.name;
        EXPECT_EQ(part.info.bytes, c.bytes) << c.name;
        EXPECT_EQ(part.info.maker, c.maker) << c.name;
        EXPECT_EQ(part.info.device, c.device) << c.name;
    }
    sim::BoardPart part;
    EXPECT_FALSE(sim::FindPart("27C256", part)) << "shared EPROM names need the vendor";
    EXPECT_FALSE(sim::FindPart("am29f040", part));
}

TEST(BoardFile, ErrorsNameFileLineAndWhatIsAccepted)
{
    struct Case {
        const char* text;
        std::vector<std::string> parts;
    } cases[] = {
        {"prot = 0", {"Zeile 1:", "unbekannter Schlüssel 'prot'", "port, drives, jumpers"}},
        {"\n# comment\nport = 4", {"Zeile 3:", "'4'", "0 bis 3 oder none"}},
        {"port = -1", {"Zeile 1:", "'-1'"}},
        {"drives = 1 x", {"Zeile 1:", "'1 x'", "drives"}},
        {"jumpers = 1234", {"'1234'", "fünf Zeichen"}},
        {"jumpers = 12341", {"'12341'", "fünf Zeichen"}},
        {"dip32 = AM29F041", {"unbekannter Baustein 'AM29F041'", "AM29F040", "TMS 27C256", "M27C801"}},
        {"plcc32.fault = slow", {"'slow'", "program-timeout, erase-timeout, erase-incomplete"}},
        {"dip32.sdp = yes", {"'yes'", "dip32.sdp", "on, off"}},
        {"plcc32.idmode = 1", {"'1'", "plcc32.idmode", "on, off"}},
        {"plcc32.status = 0x198", {"'0x198'", "plcc32.status", "0x00 bis 0xff"}},
        {"porta_stuck = 0x100", {"'0x100'", "0x00 bis 0xff"}},
        {"io_ns = 0", {"'0'", "io_ns"}},
        {"io_ns = 10 ns", {"'10 ns'"}},
        {"trace =", {"trace", "Dateiname"}},
        {"port = 1\nport = 2", {"Zeile 2:", "doppelt", "Zeile 1"}},
        {"port = 2\ndrives = 2", {"Zeile 2:", "Port 2"}},
        {"\ndip32.image = a.bin", {"Zeile 2:", "dip32.image ohne Baustein"}},
        {"just words", {"Zeile 1:", "Schlüssel = Wert"}},
        {"Port = 1", {"unbekannter Schlüssel 'Port'"}},
    };
    for (const Case& c : cases) {
        BoardConfig config;
        std::string error;
        EXPECT_FALSE(Parse(c.text, config, error)) << c.text;
        EXPECT_EQ(error.rfind("Boarddatei 'demo.board', Zeile ", 0), 0u) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        for (const std::string& part : c.parts)
            EXPECT_NE(error.find(part), std::string::npos) << "'" << part << "' missing in: " << error;
    }
}

TEST(BoardFile, UnreadableFileIsNamed)
{
    BoardConfig config;
    std::string error;
    EXPECT_FALSE(sim::ReadBoardFile("/nonexistent/x.board", config, error));
    EXPECT_NE(error.find("'/nonexistent/x.board'"), std::string::npos) << error;
}

} // namespace
