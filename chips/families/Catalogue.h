#pragma once

#include "chips/families/DriverNames.h"

#include <cstddef>
#include <cstdint>

// One row of the chip catalogue: the driver that programs the type and the
// data of its FlashInfo record. Rows are grouped by driver, drivers in
// registration order.
struct CatalogueRow {
    const char* driver;
    uint16_t id;   // device code * 256 + maker code
    uint16_t size; // Kbit
    const char* vendor;
    const char* name;
    const char* jumpers; // JP1 to JP4
};

inline constexpr CatalogueRow kCatalogue[] = {
    {kDriverI28F001, 0x9489, 1024, "Intel", "28F001BX-T", "3331"},
    {kDriverI28F001, 0x9589, 1024, "Intel", "28F001BX-B", "3331"},

    {kDriverI28Fxxx, 0xB889, 512, "Intel", "28F512", "1331"},
    {kDriverI28Fxxx, 0xB489, 1024, "Intel", "28F010", "1331"},
    {kDriverI28Fxxx, 0xBD89, 2048, "Intel", "28F020", "1331"},
    {kDriverI28Fxxx, 0x0720, 1024, "STMicroelectronics", "M28F101", "1331"},
    {kDriverI28Fxxx, 0x2A01, 2048, "Advanced Micro Devices", "AM28F020", "1331"},

    {kDriverAmd, 0x0240, 2048, "Mosel Vitelic", "V29C51002T", "1311"},
    {kDriverAmd, 0xA240, 2048, "Mosel Vitelic", "V29C51002B", "1311"},
    {kDriverAmd, 0xA137, 1024, "AMIC Technology, Inc.", "A29001(1)T", "2311"},
    {kDriverAmd, 0xC437, 1024, "AMIC Technology, Inc.", "A29001(1)B", "2311"},
    {kDriverAmd, 0x8C37, 2048, "AMIC Technology, Inc.", "A29002(1)T", "1311"},
    {kDriverAmd, 0x0D37, 2048, "AMIC Technology, Inc.", "A29002(1)B", "1311"},
    {kDriverAmd, 0x18C2, 1024, "Macronix", "MX29F001(N)T", "2211"},
    {kDriverAmd, 0x19C2, 1024, "Macronix", "MX29F001(N)B", "2211"},
    {kDriverAmd, 0xB0C2, 2048, "Macronix", "MX29F002(N)T", "1311"},
    {kDriverAmd, 0x34C2, 2048, "Macronix", "MX29F002(N)B", "1311"},
    {kDriverAmd, 0xA4C2, 4096, "Macronix", "MX29F040", "1111"},
    {kDriverAmd, 0xB0AD, 2048, "Hynix", "HY29F002T", "1311"},
    {kDriverAmd, 0x2001, 1024, "Advanced Micro Devices", "AM29F010", "2211"},
    {kDriverAmd, 0xA401, 4096, "Advanced Micro Devices", "AM29F040", "1111"},
    {kDriverAmd, 0x8637, 4096, "AMIC", "A29040A", "1111"},
    {kDriverAmd, 0xA404, 4096, "Fujitsu", "F29F040A", "1111"},

    {kDriverEon, 0x921C, 2048, "EON Silicon Devices", "EN29F002(N)T", "1311"},
    {kDriverEon, 0x971C, 2048, "EON Silicon Devices", "EN29F002(N)B", "1311"},
    {kDriverEon, 0x041C, 4096, "EON Silicon Devices", "EN29F040", "1111"},

    {kDriverTms29, 0xA401, 4096, "Texas Instruments", "TMS29F040", "1111"},
    {kDriverTms29, 0x0BDA, 2048, "Winbond", "W49F002U", "1311"},
    {kDriverTms29, 0x2001, 1024, "Advanced Micro Devices", "AM29F010B", "2211"},
    {kDriverTms29, 0xB001, 2048, "Advanced Micro Devices", "AM29F002(N)T", "1311"},
    {kDriverTms29, 0x3401, 2048, "Advanced Micro Devices", "AM29F002(N)B", "1311"},
    {kDriverTms29, 0x071F, 2048, "Atmel", "AT49F002(N)", "1311"},
    {kDriverTms29, 0x081F, 2048, "Atmel", "AT49F002(N)T", "1311"},
    {kDriverTms29, 0xE220, 4096, "STMicroelectronics", "M29F040", "1111"},
    {kDriverTms29, 0xB5BF, 1024, "Silicon Storage Technology", "SST39SF010A", "2211"},
    {kDriverTms29, 0xB6BF, 2048, "Silicon Storage Technology", "SST39SF020A", "1211"},
    {kDriverTms29, 0xB7BF, 4096, "Silicon Storage Technology", "SST39SF040A", "1111"},

    {kDriverAt, 0x5D1F, 512, "Atmel", "AT29C512", "2211"},
    {kDriverAt, 0xD51F, 1024, "Atmel", "AT29C010A", "2211"},

    {kDriverSst, 0x07BF, 1024, "Silicon Storage Technology", "ST29EE010", "1111"},
    {kDriverSst, 0x10BF, 2048, "Silicon Storage Technology", "ST29EE020", "1211"},
    {kDriverSst, 0xC1DA, 1024, "Winbond/AE", "W29EE011 oder AE29F1008", "1111"},
    {kDriverSst, 0x45DA, 2048, "Winbond", "W29C020 oder AE29F2008", "1211"},
    {kDriverSst, 0xC8DA, 512, "Winbond", "W29EE512P", "2211"},
};

inline constexpr size_t kCatalogueSize = sizeof(kCatalogue) / sizeof(kCatalogue[0]);
