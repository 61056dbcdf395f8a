#include "chips/Detection.h"
#include "chips/catalogue/Catalogue.h"
#include "chips/catalogue/EraseUnits.h"
#include "support/Diag.h"
#include "tests/chips/Drivers.h"
#include "tests/sim/ModelBoard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

// Rows added later follow a driver's first rows, so the chip list and
// detection keep the first 44 types where they were.
TEST(Catalogue, EachDriverListsItsFirstTypesFirstAndInOrder)
{
    struct FirstRows {
        const char* driver;
        std::vector<const char*> names;
    };
    const FirstRows first[] = {
        {"I28F001", {"28F001BX-T", "28F001BX-B"}},
        {"I28Fxxx", {"28F512", "28F010", "28F020", "M28F101", "AM28F020"}},
        {"AMD",
         {"V29C51002T", "V29C51002B", "A29001(1)T", "A29001(1)B", "A29002(1)T", "A29002(1)B", "MX29F001(N)T",
          "MX29F001(N)B", "MX29F002(N)T", "MX29F002(N)B", "MX29F040", "HY29F002T", "AM29F010", "AM29F040", "A29040A",
          "F29F040A"}},
        {"EON", {"EN29F002(N)T", "EN29F002(N)B", "EN29F040"}},
        {"TMS29",
         {"TMS29F040", "W49F002U", "AM29F010B", "AM29F002(N)T", "AM29F002(N)B", "AT49F002(N)", "AT49F002(N)T",
          "M29F040", "SST39SF010A", "SST39SF020A", "SST39SF040A"}},
        {"AT", {"AT29C512", "AT29C010A"}},
        {"SST", {"ST29EE010", "ST29EE020", "W29EE011 oder AE29F1008", "W29C020 oder AE29F2008", "W29EE512P"}},
    };
    ASSERT_EQ(Registrierer().Count(), 7);
    const FirstRows* next = first;
    for (Module* module : Registrierer())
        EXPECT_STREQ(module->DisplayName(), (next++)->driver);
    for (const FirstRows& expected : first) {
        SCOPED_TRACE(expected.driver);
        const TqDList<const FlashInfo>& chips = Driver(expected.driver)->Chips();
        ASSERT_GE(static_cast<size_t>(chips.Count()), expected.names.size());
        size_t row = 0;
        for (const FlashInfo* info : chips) {
            if (row == expected.names.size())
                break;
            EXPECT_STREQ(info->name, expected.names[row++]);
        }
    }
}

// The "AMD" driver takes an ID only when the 11-bit unlock gives it as well;
// these two parts decode A0-A14, answer the 15-bit unlock alone, and are
// identified by the row of their ID in "TMS29".
const std::map<std::string, std::string> kIdentifiedByTms29 = {{"AM29F010", "AM29F010B"}, {"AM29F040", "TMS29F040"}};

// Every row names a part of the virtual board, whose model answers with the
// maker and device codes and holds the bytes of that part's datasheet: the
// part's ID must lead the driver back to the row's name, the part must have
// the row's size, and the driver must program a page of it with the row's
// command addresses and page size.
TEST(Catalogue, EveryRowIdentifiesAndProgramsThePartItNames)
{
    std::vector<uint8_t> page(kWritePageBytes);
    for (size_t i = 0; i < page.size(); ++i)
        page[i] = static_cast<uint8_t>(i * 37 + 11);
    for (Module* module : Registrierer()) {
        FlashModule& driver = *static_cast<FlashModule*>(module);
        for (const FlashInfo* info : driver.Chips()) {
            SCOPED_TRACE(std::string(driver.DisplayName()) + " " + info->name);
            ModelBoard board(std::string("dip32 = ") + info->name + "\n");
            FlashModule* reader = &driver;
            std::string name = info->name;
            auto other = kIdentifiedByTms29.find(name);
            if (&driver == Driver("AMD") && other != kIdentifiedByTms29.end()) {
                EXPECT_EQ(driver.ReadId(ModelBoard::Access()), 0);
                reader = Driver("TMS29");
                name = other->second;
            }
            uint16_t id = reader->ReadId(ModelBoard::Access());
            const FlashInfo* found = reader->FindInfo(id);
            ASSERT_NE(found, nullptr) << std::hex << id;
            EXPECT_EQ(found->name, name);
            EXPECT_EQ(board.Bytes().size(), info->size * 128u);

            const char* error = "";
            driver.Reset(ModelBoard::Access());
            EXPECT_TRUE(driver.WritePage(ModelBoard::Access(), *info, page.data(), 0x1000, error)) << error;
            driver.Reset(ModelBoard::Access());
            EXPECT_TRUE(std::equal(page.begin(), page.end(), board.Bytes().begin() + 0x1000));
        }
    }
}

// Lookup gives the first row of an ID, so a second row of that ID in the
// same driver could never be chosen.
TEST(Catalogue, NoDriverListsAnIdTwice)
{
    for (Module* module : Registrierer()) {
        std::set<uint16_t> ids;
        for (const FlashInfo* info : static_cast<FlashModule*>(module)->Chips())
            EXPECT_TRUE(ids.insert(info->id).second) << module->DisplayName() << " " << info->name;
    }
}

// A chip still busy with a write answers two reads with its toggling DQ6:
// maker and device code then differ in bit 6 alone, and no row may match that.
TEST(Catalogue, NoIdIsWhatABusyChipsToggleBitReads)
{
    for (const CatalogueRow& row : kCatalogue) {
        SCOPED_TRACE(row.name);
        EXPECT_NE((row.id & 0xFF) ^ (row.id >> 8), 0x40);
    }
}

// The page-write family loads the generic write's 256 bytes in whole pages.
TEST(Catalogue, EveryPageWritePageDividesTheWritePage)
{
    for (const char* driver : {"AT", "SST"})
        for (const FlashInfo* info : Driver(driver)->Chips()) {
            SCOPED_TRACE(info->name);
            ASSERT_EQ(info->erase.kind, EraseKind::Page);
            EXPECT_EQ(kWritePageBytes % info->erase.bytes, 0u);
        }
}

TEST(Catalogue, SharedIdsResolveInsideEachDriver)
{
    EXPECT_STREQ(Driver("AMD")->FindInfo(0x2001)->name, "AM29F010");
    EXPECT_STREQ(Driver("TMS29")->FindInfo(0x2001)->name, "AM29F010B");
    EXPECT_EQ(Driver("EON")->FindInfo(0x2001), nullptr);
    EXPECT_STREQ(Driver("AMD")->FindInfo(0xA401)->name, "AM29F040");
    EXPECT_STREQ(Driver("TMS29")->FindInfo(0xA401)->name, "TMS29F040");
    EXPECT_EQ(Driver("TMS29")->FindInfo(0xA497), nullptr) << "TI's code 97 is the 3.3 V TMS29LF040's";
}

TEST(Catalogue, ChipListPrintsEveryRowWithSizeInKByte)
{
    testing::internal::CaptureStdout();
    PrintChipList();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.rfind("Folgende Typen werden unterstützt:\n"
                        "ID: 9489 -   128 KByte -    28F001BX-T Intel\n"
                        "ID: 9589 -   128 KByte -    28F001BX-B Intel\n"
                        "ID: b889 -    64 KByte -        28F512 Intel\n",
                        0),
              0u);
    EXPECT_NE(out.find("ID: c1da -   128 KByte - W29EE011 oder AE29F1008 Winbond/AE\n"), std::string::npos);
    size_t lines = 0;
    for (char c : out)
        lines += c == '\n';
    EXPECT_EQ(lines, kCatalogueSize + 1);
    EXPECT_NE(out.find("ID: c8da -    64 KByte -     W29EE512P Winbond\n"), std::string::npos);
}

TEST(Catalogue, NullRecordIsRefusedWithWarning)
{
    FlashModule* amd = Driver("AMD");
    int before = amd->Chips().Count();
    debugLevel = 2;
    testing::internal::CaptureStderr();
    amd->RegisterFlash(nullptr);
    std::string err = testing::internal::GetCapturedStderr();
    debugLevel = 0;
    EXPECT_EQ(err, "w FlashModule::RegisterFlash( fi==NULL )\n");
    EXPECT_EQ(amd->Chips().Count(), before);
}

// Every row's erase units cover its chip without gap or overlap, and a boot
// map has its one boot unit at the boot end.
TEST(Catalogue, EraseUnitsTileEveryChip)
{
    for (const CatalogueRow& row : kCatalogue) {
        SCOPED_TRACE(row.name);
        FlashInfo info{row, {}};
        std::vector<EraseUnit> units = EraseUnitsOf(info);
        uint32_t next = 0;
        int boots = 0;
        for (const EraseUnit& unit : units) {
            EXPECT_EQ(unit.first, next);
            EXPECT_NE(unit.bytes, 0u);
            next = unit.first + unit.bytes;
            boots += unit.boot;
        }
        EXPECT_EQ(next, ChipBytes(info));
        bool bootMap = row.erase.kind == EraseKind::BootTop || row.erase.kind == EraseKind::BootBottom;
        EXPECT_EQ(boots, bootMap ? 1 : 0);
        if (bootMap) {
            EXPECT_TRUE(row.erase.kind == EraseKind::BootTop ? units.back().boot : units.front().boot);
        }
    }
}

// The layouts the update plans with, against their datasheets.
TEST(Catalogue, EraseUnitsFollowTheDatasheets)
{
    struct Case {
        const char* name;
        size_t count;
        uint32_t bootFirst;
        uint32_t bootBytes;
    };
    const Case cases[] = {
        {"28F001BX-T", 4, 0x1E000, 0x2000},
        {"28F001BX-B", 4, 0, 0x2000},
        {"AM29F002(N)T", 7, 0x3C000, 0x4000},
        {"AM29F002(N)B", 7, 0, 0x4000},
        {"W49F002U", 5, 0x3C000, 0x4000},
        {"SST39SF020A", 64, 0, 0},
        {"AT29C020", 1024, 0, 0},
        {"28F020", 1, 0, 0},
        {"MX29F004T", 11, 0x7C000, 0x4000},
        {"V29C51004B", 512, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CatalogueRow* row = nullptr;
        for (const CatalogueRow& r : kCatalogue)
            if (std::strcmp(r.name, c.name) == 0)
                row = &r;
        ASSERT_NE(row, nullptr);
        std::vector<EraseUnit> units = EraseUnitsOf(FlashInfo{*row, {}});
        EXPECT_EQ(units.size(), c.count);
        for (const EraseUnit& unit : units)
            if (unit.boot) {
                EXPECT_EQ(unit.first, c.bootFirst);
                EXPECT_EQ(unit.bytes, c.bootBytes);
            }
    }
}

// The German list the note after identification names the unconfirmed facts with.
TEST(Catalogue, UnconfirmedFactsAreListedInGerman)
{
    struct Case {
        FactSet confirmed;
        const char* text;
    };
    const Case cases[] = {
        {kAllFacts, ""},
        {AllBut(kCodes), "die Kennungen"},
        {AllBut(kCodes | kLayout), "die Kennungen und die Löschaufteilung"},
        {kSize | kLayout, "die Kennungen und die Zeiten"},
        {kNoFacts, "die Kennungen, die Größe, die Löschaufteilung und die Zeiten"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UnconfirmedFacts(c.confirmed), c.text) << int(c.confirmed);
}
