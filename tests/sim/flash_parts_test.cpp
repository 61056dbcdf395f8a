#include "chips/catalogue/Catalogue.h"
#include "sim/EpromPartTable.h"
#include "sim/FlashPartTable.h"
#include "sim/FlashParts.h"
#include "sim/JumperWiring.h"
#include "tests/sim/FlashTestBus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bitset>

namespace sim {
namespace {

TEST(FlashParts, NamesAreThePartTableInOrderWithEachAliasAfterItsPart)
{
    std::vector<std::string> names = FlashPartNames();
    ASSERT_EQ(names.size(), kFlashPartCount + kFlashPartAliasCount);
    for (size_t a = 0; a < kFlashPartAliasCount; ++a) {
        auto alias = std::find(names.begin(), names.end(), kFlashPartAliases[a].alias);
        ASSERT_NE(alias, names.end());
        EXPECT_EQ(*(alias - 1), kFlashPartAliases[a].name);
        names.erase(alias);
    }
    for (size_t i = 0; i < kFlashPartCount; ++i) {
        EXPECT_EQ(names[i], kFlashParts[i].name);
    }
}

// The part tables name parts as their datasheets do; the program's list names live on as aliases.
TEST(FlashParts, RowNamesHoldNoDisplayText)
{
    for (size_t i = 0; i < kFlashPartCount; ++i) {
        EXPECT_EQ(std::string(kFlashParts[i].name).find(' '), std::string::npos) << kFlashParts[i].name;
    }
    for (const EpromPart& row : kEpromParts) {
        EXPECT_EQ(std::string(row.name).find_first_of(" !"), std::string::npos) << row.name;
    }
}

TEST(FlashParts, DescribesEachPartFromItsDatasheetRow)
{
    struct Case {
        const char* name;
        uint32_t bytes;
        uint8_t maker;
        uint8_t device;
        const char* jumpers; // as the board derives them from pins 1 and 30
        bool fiveVoltOnly;
    };
    for (const Case& c :
         {Case{"28F001BX-T", 131072, 0x89, 0x94, "3331", false}, Case{"28F512", 65536, 0x89, 0xB8, "2331", false},
          Case{"28F020", 262144, 0x89, 0xBD, "1331", false}, Case{"AM29F040", 524288, 0x01, 0xA4, "1111", true},
          Case{"AM29F002(N)T", 262144, 0x01, 0xB0, "1311", true}, Case{"SST39SF020A", 262144, 0xBF, 0xB6, "1211", true},
          Case{"W29EE011 oder AE29F1008", 131072, 0xDA, 0xC1, "2211", true},
          Case{"SST29EE010", 131072, 0xBF, 0x07, "2211", true}}) {
        PartInfo part;
        ASSERT_TRUE(FindFlashPart(c.name, part)) << c.name;
        EXPECT_EQ(part.name, c.name);
        EXPECT_EQ(part.bytes, c.bytes) << c.name;
        EXPECT_EQ(part.maker, c.maker) << c.name;
        EXPECT_EQ(part.device, c.device) << c.name;
        EXPECT_EQ(JumpersFor(part.pin1, part.pin30), c.jumpers) << c.name;
        EXPECT_EQ(part.fiveVoltOnly, c.fiveVoltOnly) << c.name;
    }
    PartInfo part;
    EXPECT_FALSE(FindFlashPart("AM29F080", part));
    ChipMemory memory;
    EXPECT_EQ(CreateFlashChip("AM29F080", memory, ChipSettings{}, nullptr), nullptr);
}

// Every part reads its array through the socket without notes, whatever its model.
TEST(FlashParts, EveryPartReadsItsArrayAndCopesWithoutANoteSink)
{
    for (const std::string& name : FlashPartNames()) {
        PartInfo part;
        ASSERT_TRUE(FindFlashPart(name, part));
        ChipMemory memory;
        memory.bytes.assign(part.bytes, 0x00);
        memory.bytes[part.bytes - 1] = 0x5C;
        std::unique_ptr<ChipModel> chip = CreateFlashChip(name, memory, ChipSettings{}, nullptr);
        ASSERT_NE(chip, nullptr) << name;
        SocketPins pins{part.bytes - 1, Level::Volt12, Level::Volt12};
        EXPECT_EQ(chip->Read(pins, 1000), 0x5C) << name;
        chip->Write(SocketPins{0x5555, Level::Volt12, Level::Volt12}, 0x20, 2000);
        chip->Write(SocketPins{0, Level::Volt12, Level::Volt12}, 0xD0, 3000);
        chip->Settle();
    }
}

// A JEDEC maker code carries odd parity in bit 7: a one-bit slip in either
// table, the board's or the program's, makes it even.
TEST(FlashParts, EveryMakerCodeHasOddParity)
{
    auto odd = [](uint8_t code) { return std::bitset<8>(code).count() % 2 == 1; };
    for (size_t i = 0; i < kFlashPartCount; ++i) {
        EXPECT_TRUE(odd(kFlashParts[i].maker)) << kFlashParts[i].name;
    }
    for (const CatalogueRow& row : kCatalogue) {
        EXPECT_TRUE(odd(static_cast<uint8_t>(row.id & 0xFF))) << row.name;
    }
}

// In ID mode the parts with a boot-block lockout answer FE (lockout off, as
// shipped) at A1 with A0 low, at the first and the last boot block; the
// others keep their codes or 00 there.
TEST(FlashParts, IdModeShowsTheBootBlockLockoutWhereThePartHasIt)
{
    struct Case {
        const char* part;
        uint8_t atTwo;
        uint8_t atLastBlock; // address size - 14 (..FFF2)
    } cases[] = {
        {"W29C020 oder AE29F2008", 0xFE, 0xFE},
        {"W29C040", 0xFE, 0xFE},
        {"AT29C020", 0xFE, 0xFE},
        {"AT29C040A", 0xFE, 0xFE},
        {"W49F002U", 0x00, 0x00},
        {"W49F020", 0xFE, 0xFE},
        {"AT49F002(N)", 0xFE, 0xFE},
        {"AT49F010", 0xFE, 0xFE},
        {"AT29C010A", 0xFE, 0xFE},
        {"AT29C512", 0x1F, 0x1F},
        {"W29EE512P", 0xDA, 0xDA},
        {"AM29F040", 0x00, 0x00},
    };
    for (const Case& c : cases) {
        FlashTestBus bus(c.part, ChipSettings{Fault::None, true});
        bus.Unlock(0x80);
        bus.Unlock(0x60); // the six-byte entry where the part has it; else left again by the 90 below
        bus.Unlock(0x90);
        EXPECT_EQ(bus.Read(1), bus.info.device) << c.part;
        EXPECT_EQ(bus.Read(2), c.atTwo) << c.part;
        EXPECT_EQ(bus.Read(bus.info.bytes - 14), c.atLastBlock) << c.part;
        EXPECT_NE(bus.Read(3), 0xFE) << c.part;
    }
}

} // namespace
} // namespace sim
