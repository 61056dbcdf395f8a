#pragma once

#include "chips/families/DriverNames.h"
#include "chips/families/FlashInfo.h"

#include <cstddef>
#include <cstdint>

// One row of the chip catalogue: the driver that programs the type and the
// data of its FlashInfo record. Rows are grouped by driver, drivers in
// registration order; a driver's rows added later follow its first ones, so
// that the chip list keeps its old lines first.
struct CatalogueRow {
    const char* driver;
    uint16_t id;   // device code * 256 + maker code
    uint16_t size; // Kbit
    const char* vendor;
    const char* name;
    const char* jumpers;                          // JP1 to JP4
    UnlockStyle unlock = UnlockStyle::Jedec15Bit; // JEDEC family: command addresses
    uint16_t pageBytes = 0;                       // page-write family: one page load
};

inline constexpr UnlockStyle k5555 = UnlockStyle::Jedec15Bit;
inline constexpr UnlockStyle k555 = UnlockStyle::Short11Bit;

// The rows after the first 44 name the datasheet of their facts in the
// comment above them and say which fact no datasheet at hand confirms.
inline constexpr CatalogueRow kCatalogue[] = {
    {kDriverI28F001, 0x9489, 1024, "Intel", "28F001BX-T", "3331"},
    {kDriverI28F001, 0x9589, 1024, "Intel", "28F001BX-B", "3331"},

    {kDriverI28Fxxx, 0xB889, 512, "Intel", "28F512", "1331"},
    {kDriverI28Fxxx, 0xB489, 1024, "Intel", "28F010", "1331"},
    {kDriverI28Fxxx, 0xBD89, 2048, "Intel", "28F020", "1331"},
    {kDriverI28Fxxx, 0x0720, 1024, "STMicroelectronics", "M28F101", "1331"},
    {kDriverI28Fxxx, 0x2A01, 2048, "Advanced Micro Devices", "AM28F020", "1331"},
    // Catalyst CAT28F512/010/020 datasheets: 12 V program and erase by pulse
    // and verify, 28F0x0 pinout. Device codes (maker 31) not confirmed by
    // the datasheets at hand.
    {kDriverI28Fxxx, 0xB831, 512, "Catalyst", "CAT28F512", "1331"},
    {kDriverI28Fxxx, 0xB431, 1024, "Catalyst", "CAT28F010", "1331"},
    {kDriverI28Fxxx, 0xBD31, 2048, "Catalyst", "CAT28F020", "1331"},
    // AMD Am28F010 and Am28F512 (not the A types with embedded algorithms):
    // 12 V pulse and verify. Device codes A7 and 25 not confirmed by a
    // datasheet at hand.
    {kDriverI28Fxxx, 0xA701, 1024, "Advanced Micro Devices", "AM28F010", "1331"},
    {kDriverI28Fxxx, 0x2501, 512, "Advanced Micro Devices", "AM28F512", "1331"},
    // ST M28F201 datasheet: maker 20, device F4, 12 V program and chip erase,
    // Vpp at pin 1, A17 at pin 30.
    {kDriverI28Fxxx, 0xF420, 2048, "STMicroelectronics", "M28F201", "1331"},

    {kDriverAmd, 0x0240, 2048, "Mosel Vitelic", "V29C51002T", "1311"},
    {kDriverAmd, 0xA240, 2048, "Mosel Vitelic", "V29C51002B", "1311"},
    {kDriverAmd, 0xA137, 1024, "AMIC Technology, Inc.", "A29001(1)T", "2311"},
    {kDriverAmd, 0xC437, 1024, "AMIC Technology, Inc.", "A29001(1)B", "2311"},
    {kDriverAmd, 0x8C37, 2048, "AMIC Technology, Inc.", "A29002(1)T", "1311", k555},
    {kDriverAmd, 0x0D37, 2048, "AMIC Technology, Inc.", "A29002(1)B", "1311", k555},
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
    // TI TMS29F040 of later runs with TI's own maker code 0x97 (code as
    // other programmers list it; no datasheet at hand confirms it).
    {kDriverTms29, 0xA497, 4096, "Texas Instruments", "TMS29F040", "1111"},
    // Winbond W49F020 datasheet: RESET# at pin 1 (rev. A4; no connection on
    // rev. A1), A17 at pin 30. Device code 8C not confirmed by the datasheet
    // at hand.
    {kDriverTms29, 0x8CDA, 2048, "Winbond", "W49F020", "1311"},
    // Winbond W39F010 datasheet: no connection at pins 1 and 30. Device code
    // A1 not confirmed by the datasheet at hand.
    {kDriverTms29, 0xA1DA, 1024, "Winbond", "W39F010", "2211"},
    // Atmel AT49F010/AT49HF010, AT49F020, AT49F040(A)/AT49F040T,
    // AT49F001(A)(N)(T) and AT49F512 datasheets: 0x5555/0x2AAA commands;
    // RESET# at pin 1 of the AT49F001 (not connected on the N types). Device
    // codes 17, 0B, 13, 12, 05, 04 and 03 not confirmed by the datasheets at
    // hand.
    {kDriverTms29, 0x171F, 1024, "Atmel", "AT49F010", "2211"},
    {kDriverTms29, 0x0B1F, 2048, "Atmel", "AT49F020", "1311"},
    {kDriverTms29, 0x131F, 4096, "Atmel", "AT49F040(A)", "1111"},
    {kDriverTms29, 0x121F, 4096, "Atmel", "AT49F040T", "1111"},
    {kDriverTms29, 0x051F, 1024, "Atmel", "AT49F001(A)(N)", "2311"},
    {kDriverTms29, 0x041F, 1024, "Atmel", "AT49F001(A)(N)T", "2311"},
    {kDriverTms29, 0x031F, 512, "Atmel", "AT49F512", "2211"},
    // SST SST39SF512 datasheet S71149: 64 KB, no connection at pins 1 and 30.
    // Device code B4 not confirmed by the datasheet at hand.
    {kDriverTms29, 0xB4BF, 512, "Silicon Storage Technology", "SST39SF512(A)", "2211"},
    // ST M29F002T/NT/B and M29F002BT/BNT/BB/BNB datasheets: maker 20, device
    // B0 (top) and 34 (bottom); RP# at pin 1 (not connected on the N types),
    // A17 at pin 30.
    {kDriverTms29, 0xB020, 2048, "STMicroelectronics", "M29F002(B)(N)T", "1311"},
    {kDriverTms29, 0x3420, 2048, "STMicroelectronics", "M29F002B(N)B", "1311"},
    // Macronix MX29F022/022NT/B datasheet PM0556: hardware RESET# at pin 1
    // (not on the NT type), A17 at pin 30. Device codes 36 and 37 not
    // confirmed by the datasheet at hand.
    {kDriverTms29, 0x36C2, 2048, "Macronix", "MX29F022(N)T", "1311"},
    {kDriverTms29, 0x37C2, 2048, "Macronix", "MX29F022(N)B", "1311"},
    // Macronix MX29F004T/B datasheet: 512 KB, A18 at pin 1, A17 at pin 30.
    // Device codes 45 and 46 not confirmed by the datasheet at hand.
    {kDriverTms29, 0x45C2, 4096, "Macronix", "MX29F004T", "1111"},
    {kDriverTms29, 0x46C2, 4096, "Macronix", "MX29F004B", "1111"},
    // Hynix HY29F040A datasheet: 512 KB, eight 64 KB sectors. Device code A4
    // not confirmed by the datasheet at hand.
    {kDriverTms29, 0xA4AD, 4096, "Hynix", "HY29F040A", "1111"},
    // Hynix HY29F002 datasheet (top and bottom boot versions): RESET# at pin
    // 1, A17 at pin 30. Device code 34 of the bottom-boot type not confirmed
    // by the datasheet at hand.
    {kDriverTms29, 0x34AD, 2048, "Hynix", "HY29F002B", "1311"},
    // Fujitsu MBM29F004TC/BC datasheet DS05-20876: 512 KB, JEDEC commands.
    // Device codes 77 and 7B not confirmed by the datasheet at hand.
    {kDriverTms29, 0x7704, 4096, "Fujitsu", "MBM29F004TC", "1111"},
    {kDriverTms29, 0x7B04, 4096, "Fujitsu", "MBM29F004BC", "1111"},
    // Mosel Vitelic V29C51000T/B, V29C51001T/B, V29C51004T/B and V29LC51000
    // datasheets: 5 V parts (the LC type too), 512-byte sectors, boot block at
    // the top or bottom. Device codes and the V29LC51001/51002 facts not
    // confirmed by the datasheets at hand. The V29C51000T is left out: its
    // ID 00/40 is what a busy chip's toggling DQ6 reads, so a page-write chip
    // still in a write cycle would be taken for it.
    {kDriverTms29, 0xA040, 512, "Mosel Vitelic", "V29C51000B", "2211"},
    {kDriverTms29, 0x0140, 1024, "Mosel Vitelic", "V29C51001T", "2211"},
    {kDriverTms29, 0xA140, 1024, "Mosel Vitelic", "V29C51001B", "2211"},
    {kDriverTms29, 0x0340, 4096, "Mosel Vitelic", "V29C51004T", "1111"},
    {kDriverTms29, 0xA340, 4096, "Mosel Vitelic", "V29C51004B", "1111"},
    {kDriverTms29, 0x2040, 512, "Mosel Vitelic", "V29LC51000", "2211"},
    {kDriverTms29, 0x6040, 1024, "Mosel Vitelic", "V29LC51001", "2211"},
    {kDriverTms29, 0x8240, 2048, "Mosel Vitelic", "V29LC51002", "1311"},
    // EFST F49B002UA datasheet: 2 Mbit 5 V, JEDEC commands, upper boot
    // sector, A17 at pin 30. Device code 00 and pin 1 not confirmed by the
    // datasheet at hand.
    {kDriverTms29, 0x008C, 2048, "EFST", "F49B002UA", "1311"},
    // PMC Pm29F004 datasheet: JEDEC pinout and commands, 16 KB boot block at
    // the top or bottom; the Pm29F002 as its 2 Mbit sibling (its own
    // datasheet not at hand). Device codes, the command-address decoding and
    // pin 1 of the Pm29F002 not confirmed.
    {kDriverTms29, 0x1D9D, 2048, "PMC", "Pm29F002T", "1311"},
    {kDriverTms29, 0x2D9D, 2048, "PMC", "Pm29F002B", "1311"},
    {kDriverTms29, 0x1E9D, 4096, "PMC", "Pm29F004T", "1111"},
    {kDriverTms29, 0x2E9D, 4096, "PMC", "Pm29F004B", "1111"},

    {kDriverAt, 0x5D1F, 512, "Atmel", "AT29C512", "2211", k5555, 128},
    {kDriverAt, 0xD51F, 1024, "Atmel", "AT29C010A", "2211", k5555, 128},
    // Atmel AT29C020 datasheet 0291: 256-byte sectors, no connection at pin 1,
    // A17 at pin 30. Device code DA not confirmed by the datasheet at hand.
    {kDriverAt, 0xDA1F, 2048, "Atmel", "AT29C020", "1211", k5555, 256},
    // Atmel AT29C040A datasheet: maker 1F, device A4, 256-byte sectors, A18
    // at pin 1, A17 at pin 30.
    {kDriverAt, 0xA41F, 4096, "Atmel", "AT29C040A", "1111", k5555, 256},
    // Atmel AT29C257 datasheet: 32 KB, 64-byte pages, pin-compatible with the
    // AT29C512 (no connection at pins 1 and 30). Device code DC not confirmed
    // by the datasheet at hand.
    {kDriverAt, 0xDC1F, 256, "Atmel", "AT29C257", "2211", k5555, 64},

    {kDriverSst, 0x07BF, 1024, "Silicon Storage Technology", "ST29EE010", "1111", k5555, 128},
    {kDriverSst, 0x10BF, 2048, "Silicon Storage Technology", "ST29EE020", "1211", k5555, 128},
    {kDriverSst, 0xC1DA, 1024, "Winbond/AE", "W29EE011 oder AE29F1008", "1111", k5555, 128},
    {kDriverSst, 0x45DA, 2048, "Winbond", "W29C020 oder AE29F2008", "1211", k5555, 128},
    {kDriverSst, 0xC8DA, 512, "Winbond", "W29EE512P", "2211", k5555, 128},
    // SST SST29EE512 datasheet S71060: 128-byte pages, no connection at pins
    // 1 and 30. Device code 5D not confirmed by the datasheet at hand.
    {kDriverSst, 0x5DBF, 512, "Silicon Storage Technology", "SST29EE512", "2211", k5555, 128},
    // Winbond W29C040 datasheet: maker DA, device 46, 256-byte pages, ID mode
    // by AA/55/80/AA/55/60, A18 at pin 1, A17 at pin 30.
    {kDriverSst, 0x46DA, 4096, "Winbond", "W29C040", "1111", k5555, 256},
};

inline constexpr size_t kCatalogueSize = sizeof(kCatalogue) / sizeof(kCatalogue[0]);
