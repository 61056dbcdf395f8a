#include "chips/Detection.h"
#include "chips/families/Catalogue.h"
#include "support/Diag.h"
#include "tests/chips/Drivers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(Catalogue, DriversAndRowsAreRegisteredInTableOrder)
{
    const char* expectedDrivers[] = {"I28F001", "I28Fxxx", "AMD", "EON", "TMS29", "AT", "SST"};
    ASSERT_EQ(Registrierer().Count(), 7);
    size_t row = 0;
    int driverIndex = 0;
    for (Module* module : Registrierer()) {
        EXPECT_STREQ(module->name, expectedDrivers[driverIndex++]);
        for (const FlashInfo* info : static_cast<FlashModule*>(module)->Chips()) {
            ASSERT_LT(row, kCatalogueSize);
            const CatalogueRow& expected = kCatalogue[row++];
            EXPECT_STREQ(module->name, expected.driver);
            EXPECT_EQ(info->id, expected.id);
            EXPECT_EQ(info->size, expected.size);
            EXPECT_STREQ(info->vendor, expected.vendor);
            EXPECT_STREQ(info->name, expected.name);
            EXPECT_STREQ(info->jumpers, expected.jumpers);
            EXPECT_EQ(info->remarks.Count(), 0);
        }
    }
    EXPECT_EQ(row, 44u);
}

TEST(Catalogue, SharedIdsResolveInsideEachDriver)
{
    EXPECT_STREQ(Driver("AMD")->FindInfo(0x2001)->name, "AM29F010");
    EXPECT_STREQ(Driver("TMS29")->FindInfo(0x2001)->name, "AM29F010B");
    EXPECT_EQ(Driver("EON")->FindInfo(0x2001), nullptr);
    EXPECT_STREQ(Driver("AMD")->FindInfo(0xA401)->name, "AM29F040");
    EXPECT_STREQ(Driver("TMS29")->FindInfo(0xA401)->name, "TMS29F040");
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
    EXPECT_EQ(lines, 45u);
    std::string last = "ID: c8da -    64 KByte -     W29EE512P Winbond\n";
    EXPECT_EQ(out.substr(out.size() - last.size()), last);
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
