#pragma once

#include "chips/catalogue/FlashInfo.h"
#include "platform/MakerCodes.h"

#include <cstddef>
#include <cstdint>

// The ID that FlashInfo::id holds for a chip answering maker and device code.
constexpr uint16_t ChipId(uint8_t maker, uint8_t device) { return static_cast<uint16_t>(device << 8 | maker); }

inline constexpr UnlockStyle k5555 = UnlockStyle::Jedec15Bit;
inline constexpr UnlockStyle k555 = UnlockStyle::Short11Bit;

constexpr uint32_t KB(uint32_t n) { return n * 1024; }

// Boot-sector maps, from the boot end inward (see EraseLayout::boot): the
// 28F001BX's 8 KB boot block and two 4 KB parameter blocks before its 112 KB
// main block; the 16/8/8/32 KB boot sectors of the AMD-style 29F boot parts
// before their 64 KB sectors; and the 16/8/8/96 KB ones before 128 KB main
// sectors (Winbond W49F002U, EFST F49B002UA, PMC Pm29F00x datasheets).
inline constexpr uint32_t kIntelBoot[] = {KB(8), KB(4), KB(4), 0};
inline constexpr uint32_t kBoot16_8_8_32[] = {KB(16), KB(8), KB(8), KB(32), 0};
inline constexpr uint32_t kBoot16_8_8_96[] = {KB(16), KB(8), KB(8), KB(96), 0};

// The rows after the first 44 name the datasheet of their facts in the
// comment above them and say which fact no datasheet at hand confirms. Each
// row's FactSet after its erase layout is what the program goes by: a first
// row counts as confirmed where a datasheet named here or in a bus script of
// the test suite gives its facts, and as unconfirmed where none is at hand.
inline constexpr CatalogueRow kCatalogue[] = {
    // Intel 28F001BX datasheet 290406: blocks erased one at a time, commands
    // with A17 high. The 28F0x0 parts below erase only as a whole.
    {Family::I28F001, ChipId(kMakerIntel, 0x94), 1024, "Intel", "28F001BX-T", "3331", BootTop(KB(112), kIntelBoot),
     kAllFacts, k5555, 0x20000},
    {Family::I28F001, ChipId(kMakerIntel, 0x95), 1024, "Intel", "28F001BX-B", "3331", BootBottom(KB(112), kIntelBoot),
     kAllFacts, k5555, 0x20000},

    {Family::I28Fxxx, ChipId(kMakerIntel, 0xB8), 512, "Intel", "28F512", "1331", WholeChipOnly(), kNoFacts},
    {Family::I28Fxxx, ChipId(kMakerIntel, 0xB4), 1024, "Intel", "28F010", "1331", WholeChipOnly(), kAllFacts},
    {Family::I28Fxxx, ChipId(kMakerIntel, 0xBD), 2048, "Intel", "28F020", "1331", WholeChipOnly(), kNoFacts},
    {Family::I28Fxxx, ChipId(kMakerSt, 0x07), 1024, "STMicroelectronics", "M28F101", "1331", WholeChipOnly(), kNoFacts},
    {Family::I28Fxxx, ChipId(kMakerAmd, 0x2A), 2048, "Advanced Micro Devices", "AM28F020", "1331", WholeChipOnly(),
     kNoFacts},
    // Catalyst CAT28F512/010/020 datasheets: 12 V program and erase by pulse
    // and verify, 28F0x0 pinout. Device codes (maker 31) not confirmed by
    // the datasheets at hand.
    {Family::I28Fxxx, ChipId(kMakerCatalyst, 0xB8), 512, "Catalyst", "CAT28F512", "1331", WholeChipOnly(),
     AllBut(kCodes)},
    {Family::I28Fxxx, ChipId(kMakerCatalyst, 0xB4), 1024, "Catalyst", "CAT28F010", "1331", WholeChipOnly(),
     AllBut(kCodes)},
    {Family::I28Fxxx, ChipId(kMakerCatalyst, 0xBD), 2048, "Catalyst", "CAT28F020", "1331", WholeChipOnly(),
     AllBut(kCodes)},
    // AMD Am28F010 and Am28F512 (not the A types with embedded algorithms):
    // 12 V pulse and verify. Device codes A7 and 25 not confirmed by a
    // datasheet at hand.
    {Family::I28Fxxx, ChipId(kMakerAmd, 0xA7), 1024, "Advanced Micro Devices", "AM28F010", "1331", WholeChipOnly(),
     AllBut(kCodes)},
    {Family::I28Fxxx, ChipId(kMakerAmd, 0x25), 512, "Advanced Micro Devices", "AM28F512", "1331", WholeChipOnly(),
     AllBut(kCodes)},
    // ST M28F201 datasheet: maker 20, device F4, 12 V program and chip erase,
    // Vpp at pin 1, A17 at pin 30.
    {Family::I28Fxxx, ChipId(kMakerSt, 0xF4), 2048, "STMicroelectronics", "M28F201", "1331", WholeChipOnly(),
     kAllFacts},
    // ISSI IS28F010 and IS28F020: 12 V pulse and verify, 28F0x0 pinout and
    // commands, A17 at pin 30 of the IS28F020. Maker D5 and device codes B4
    // and BD (as the Intel parts') not confirmed by a datasheet at hand.
    {Family::I28Fxxx, ChipId(kMakerIssi, 0xB4), 1024, "ISSI", "IS28F010", "1331", WholeChipOnly(), AllBut(kCodes)},
    {Family::I28Fxxx, ChipId(kMakerIssi, 0xBD), 2048, "ISSI", "IS28F020", "1331", WholeChipOnly(), AllBut(kCodes)},

    // Erase layouts of the AMD-driver rows: V29C51002 datasheet 512-byte
    // sectors; AMIC, Macronix, Hynix, EON and AMD datasheets 16/8/8/32 KB boot
    // sectors with 64 KB main sectors, or uniform 16 KB (1 Mbit) and 64 KB
    // (4 Mbit) sectors. The MX29F001 and A29001 maps not confirmed by a
    // datasheet at hand.
    {Family::Amd, ChipId(kMakerMoselVitelic, 0x02), 2048, "Mosel Vitelic", "V29C51002T", "1311", Sectors(512),
     kAllFacts},
    {Family::Amd, ChipId(kMakerMoselVitelic, 0xA2), 2048, "Mosel Vitelic", "V29C51002B", "1311", Sectors(512),
     kAllFacts},
    {Family::Amd, ChipId(kMakerAmic, 0xA1), 1024, "AMIC Technology, Inc.", "A29001(1)T", "2311",
     BootTop(KB(64), kBoot16_8_8_32), kNoFacts},
    {Family::Amd, ChipId(kMakerAmic, 0xC4), 1024, "AMIC Technology, Inc.", "A29001(1)B", "2311",
     BootBottom(KB(64), kBoot16_8_8_32), kNoFacts},
    {Family::Amd, ChipId(kMakerAmic, 0x8C), 2048, "AMIC Technology, Inc.", "A29002(1)T", "1311",
     BootTop(KB(64), kBoot16_8_8_32), kAllFacts, k555},
    {Family::Amd, ChipId(kMakerAmic, 0x0D), 2048, "AMIC Technology, Inc.", "A29002(1)B", "1311",
     BootBottom(KB(64), kBoot16_8_8_32), kAllFacts, k555},
    {Family::Amd, ChipId(kMakerMacronix, 0x18), 1024, "Macronix", "MX29F001(N)T", "2211",
     BootTop(KB(64), kBoot16_8_8_32), kNoFacts},
    {Family::Amd, ChipId(kMakerMacronix, 0x19), 1024, "Macronix", "MX29F001(N)B", "2211",
     BootBottom(KB(64), kBoot16_8_8_32), kNoFacts},
    {Family::Amd, ChipId(kMakerMacronix, 0xB0), 2048, "Macronix", "MX29F002(N)T", "1311",
     BootTop(KB(64), kBoot16_8_8_32), kSize | kLayout},
    {Family::Amd, ChipId(kMakerMacronix, 0x34), 2048, "Macronix", "MX29F002(N)B", "1311",
     BootBottom(KB(64), kBoot16_8_8_32), kSize | kLayout},
    {Family::Amd, ChipId(kMakerMacronix, 0xA4), 4096, "Macronix", "MX29F040", "1111", Sectors(KB(64)), kSize | kLayout},
    {Family::Amd, ChipId(kMakerHynix, 0xB0), 2048, "Hynix", "HY29F002T", "1311", BootTop(KB(64), kBoot16_8_8_32),
     kAllFacts},
    {Family::Amd, ChipId(kMakerAmd, 0x20), 1024, "Advanced Micro Devices", "AM29F010", "2211", Sectors(KB(16)),
     AllBut(kTimings)},
    {Family::Amd, ChipId(kMakerAmd, 0xA4), 4096, "Advanced Micro Devices", "AM29F040", "1111", Sectors(KB(64)),
     kAllFacts},
    {Family::Amd, ChipId(kMakerAmic, 0x86), 4096, "AMIC", "A29040A", "1111", Sectors(KB(64)), kSize | kLayout},
    {Family::Amd, ChipId(kMakerFujitsu, 0xA4), 4096, "Fujitsu", "F29F040A", "1111", Sectors(KB(64)), kNoFacts},

    {Family::Eon, ChipId(kMakerEon, 0x92), 2048, "EON Silicon Devices", "EN29F002(N)T", "1311",
     BootTop(KB(64), kBoot16_8_8_32), kAllFacts},
    {Family::Eon, ChipId(kMakerEon, 0x97), 2048, "EON Silicon Devices", "EN29F002(N)B", "1311",
     BootBottom(KB(64), kBoot16_8_8_32), kAllFacts},
    {Family::Eon, ChipId(kMakerEon, 0x04), 4096, "EON Silicon Devices", "EN29F040", "1111", Sectors(KB(64)),
     kSize | kLayout},
    // EON EN29F010 and EN29F512: 5555/2AAA commands, no connection at pins 1
    // and 30. The EN29F010 answers 7F at 0 and its device code at 1, EON's
    // code 1C at 0x100; the EN29F512 answers 7F at 0 and 1 and its codes at
    // 0x100 and 0x101; 16 KB sectors. Device codes 20 and 21, the ID layout
    // and the sectors not confirmed by a datasheet at hand.
    {Family::Eon, ChipId(kMakerEon, 0x20), 1024, "EON Silicon Devices", "EN29F010", "2211", Sectors(KB(16)),
     AllBut(kCodes | kLayout)},
    {Family::Eon, ChipId(kMakerEon, 0x21), 512, "EON Silicon Devices", "EN29F512", "2211", Sectors(KB(16)),
     AllBut(kCodes | kLayout)},

    // W49F002U datasheet: 16/8/8/96 KB boot sectors and a 128 KB main sector at
    // the bottom; AT49F002 datasheet: the 16 KB boot block erases only with the
    // chip, so these rows are taken as whole-chip only; SST39SF0x0A datasheet:
    // 4 KB sectors. An AM29F040 answers 01/A4 too and is found as the
    // TMS29F040, whose facts are those of the Am29F040 datasheet; TI's 5 V
    // part answers the same.
    {Family::Tms29, ChipId(kMakerAmd, 0xA4), 4096, "Texas Instruments", "TMS29F040", "1111", Sectors(KB(64)),
     kAllFacts},
    {Family::Tms29, ChipId(kMakerWinbond, 0x0B), 2048, "Winbond", "W49F002U", "1311", BootTop(KB(128), kBoot16_8_8_96),
     kAllFacts},
    {Family::Tms29, ChipId(kMakerAmd, 0x20), 1024, "Advanced Micro Devices", "AM29F010B", "2211", Sectors(KB(16)),
     kAllFacts},
    {Family::Tms29, ChipId(kMakerAmd, 0xB0), 2048, "Advanced Micro Devices", "AM29F002(N)T", "1311",
     BootTop(KB(64), kBoot16_8_8_32), kAllFacts},
    {Family::Tms29, ChipId(kMakerAmd, 0x34), 2048, "Advanced Micro Devices", "AM29F002(N)B", "1311",
     BootBottom(KB(64), kBoot16_8_8_32), kAllFacts},
    {Family::Tms29, ChipId(kMakerAtmel, 0x07), 2048, "Atmel", "AT49F002(N)", "1311", WholeChipOnly(), kAllFacts},
    {Family::Tms29, ChipId(kMakerAtmel, 0x08), 2048, "Atmel", "AT49F002(N)T", "1311", WholeChipOnly(), kAllFacts},
    {Family::Tms29, ChipId(kMakerSt, 0xE2), 4096, "STMicroelectronics", "M29F040", "1111", Sectors(KB(64)), kNoFacts},
    {Family::Tms29, ChipId(kMakerSst, 0xB5), 1024, "Silicon Storage Technology", "SST39SF010A", "2211", Sectors(KB(4)),
     kAllFacts},
    {Family::Tms29, ChipId(kMakerSst, 0xB6), 2048, "Silicon Storage Technology", "SST39SF020A", "1211", Sectors(KB(4)),
     kAllFacts},
    {Family::Tms29, ChipId(kMakerSst, 0xB7), 4096, "Silicon Storage Technology", "SST39SF040A", "1111", Sectors(KB(4)),
     kAllFacts},
    // Winbond W49F020 datasheet: RESET# at pin 1 (rev. A4; no connection on
    // rev. A1), A17 at pin 30, device code 8C.
    {Family::Tms29, ChipId(kMakerWinbond, 0x8C), 2048, "Winbond", "W49F020", "1311", WholeChipOnly(), kAllFacts},
    // Winbond W39F010 datasheet: no connection at pins 1 and 30, 32 pages of
    // 4 KB. Device code A1 and the page erase command 50 (as a peer tested on
    // the part sends it; 30 in no source at hand) not confirmed by the
    // datasheet at hand.
    {Family::Tms29, ChipId(kMakerWinbond, 0xA1), 1024, "Winbond", "W39F010", "2211", Sectors(KB(4), 0x50),
     AllBut(kCodes | kLayout)},
    // Atmel AT49F010/AT49HF010, AT49F020, AT49F040(A)/AT49F040T,
    // AT49F001(A)(N)(T) and AT49F512 datasheets: 0x5555/0x2AAA commands;
    // RESET# at pin 1 of the AT49F001 (not connected on the N types). Device
    // codes 17, 0B, 13, 12, 05, 04 and 03 not confirmed by the datasheets at
    // hand. Erase: the AT49F010/020/040/512 datasheets give only a chip erase;
    // the AT49F001's 16 KB boot block erases only with the chip, so it is taken
    // as whole-chip only too.
    {Family::Tms29, ChipId(kMakerAtmel, 0x17), 1024, "Atmel", "AT49F010", "2211", WholeChipOnly(), AllBut(kCodes)},
    {Family::Tms29, ChipId(kMakerAtmel, 0x0B), 2048, "Atmel", "AT49F020", "1211", WholeChipOnly(), AllBut(kCodes)},
    {Family::Tms29, ChipId(kMakerAtmel, 0x13), 4096, "Atmel", "AT49F040(A)", "1111", WholeChipOnly(), AllBut(kCodes)},
    {Family::Tms29, ChipId(kMakerAtmel, 0x12), 4096, "Atmel", "AT49F040T", "1111", WholeChipOnly(), AllBut(kCodes)},
    {Family::Tms29, ChipId(kMakerAtmel, 0x05), 1024, "Atmel", "AT49F001(A)(N)", "2311", WholeChipOnly(),
     AllBut(kCodes)},
    {Family::Tms29, ChipId(kMakerAtmel, 0x04), 1024, "Atmel", "AT49F001(A)(N)T", "2311", WholeChipOnly(),
     AllBut(kCodes)},
    {Family::Tms29, ChipId(kMakerAtmel, 0x03), 512, "Atmel", "AT49F512", "2211", WholeChipOnly(), AllBut(kCodes)},
    // SST SST39SF512 datasheet S71149: 64 KB, no connection at pins 1 and 30.
    // Device code B4 not confirmed by the datasheet at hand.
    {Family::Tms29, ChipId(kMakerSst, 0xB4), 512, "Silicon Storage Technology", "SST39SF512(A)", "2211", Sectors(KB(4)),
     AllBut(kCodes)},
    // ST M29F002T/NT/B and M29F002BT/BNT/BB/BNB datasheets: maker 20, device
    // B0 (top) and 34 (bottom); RP# at pin 1 (not connected on the N types),
    // A17 at pin 30.
    {Family::Tms29, ChipId(kMakerSt, 0xB0), 2048, "STMicroelectronics", "M29F002(B)(N)T", "1311",
     BootTop(KB(64), kBoot16_8_8_32), kAllFacts},
    {Family::Tms29, ChipId(kMakerSt, 0x34), 2048, "STMicroelectronics", "M29F002B(N)B", "1311",
     BootBottom(KB(64), kBoot16_8_8_32), kAllFacts},
    // Macronix MX29F022/022NT/B datasheet PM0556: hardware RESET# at pin 1
    // (not on the NT type), A17 at pin 30. Device codes 36 and 37 not
    // confirmed by the datasheet at hand.
    {Family::Tms29, ChipId(kMakerMacronix, 0x36), 2048, "Macronix", "MX29F022(N)T", "1311",
     BootTop(KB(64), kBoot16_8_8_32), AllBut(kCodes)},
    {Family::Tms29, ChipId(kMakerMacronix, 0x37), 2048, "Macronix", "MX29F022(N)B", "1311",
     BootBottom(KB(64), kBoot16_8_8_32), AllBut(kCodes)},
    // Macronix MX29F004T/B datasheet: 512 KB, A18 at pin 1, A17 at pin 30.
    // Device codes 45 and 46 not confirmed by the datasheet at hand.
    {Family::Tms29, ChipId(kMakerMacronix, 0x45), 4096, "Macronix", "MX29F004T", "1111",
     BootTop(KB(64), kBoot16_8_8_32), AllBut(kCodes)},
    {Family::Tms29, ChipId(kMakerMacronix, 0x46), 4096, "Macronix", "MX29F004B", "1111",
     BootBottom(KB(64), kBoot16_8_8_32), AllBut(kCodes)},
    // Hynix HY29F040A datasheet: 512 KB, eight 64 KB sectors. Device code A4
    // not confirmed by the datasheet at hand.
    {Family::Tms29, ChipId(kMakerHynix, 0xA4), 4096, "Hynix", "HY29F040A", "1111", Sectors(KB(64)), AllBut(kCodes)},
    // Hynix HY29F002 datasheet (top and bottom boot versions): RESET# at pin
    // 1, A17 at pin 30. Device code 34 of the bottom-boot type not confirmed
    // by the datasheet at hand.
    {Family::Tms29, ChipId(kMakerHynix, 0x34), 2048, "Hynix", "HY29F002B", "1311", BootBottom(KB(64), kBoot16_8_8_32),
     AllBut(kCodes)},
    // Fujitsu MBM29F004TC/BC datasheet DS05-20876: 512 KB, JEDEC commands.
    // Device codes 77 and 7B not confirmed by the datasheet at hand.
    {Family::Tms29, ChipId(kMakerFujitsu, 0x77), 4096, "Fujitsu", "MBM29F004TC", "1111",
     BootTop(KB(64), kBoot16_8_8_32), AllBut(kCodes)},
    {Family::Tms29, ChipId(kMakerFujitsu, 0x7B), 4096, "Fujitsu", "MBM29F004BC", "1111",
     BootBottom(KB(64), kBoot16_8_8_32), AllBut(kCodes)},
    // Mosel Vitelic V29C51000T/B, V29C51001T/B, V29C51004T/B and V29LC51000
    // datasheets: 5 V parts (the LC type too), 512-byte sectors (1 KB on the
    // V29C51004 as peers' tables give it; not confirmed), boot block at
    // the top or bottom. Device codes and the V29LC51001/51002 facts not
    // confirmed by the datasheets at hand. The V29C51000T is left out: its
    // ID 00/40 is what a busy chip's toggling DQ6 reads, so a page-write chip
    // still in a write cycle would be taken for it.
    {Family::Tms29, ChipId(kMakerMoselVitelic, 0xA0), 512, "Mosel Vitelic", "V29C51000B", "2211", Sectors(512),
     AllBut(kCodes)},
    {Family::Tms29, ChipId(kMakerMoselVitelic, 0x01), 1024, "Mosel Vitelic", "V29C51001T", "2211", Sectors(512),
     AllBut(kCodes)},
    {Family::Tms29, ChipId(kMakerMoselVitelic, 0xA1), 1024, "Mosel Vitelic", "V29C51001B", "2211", Sectors(512),
     AllBut(kCodes)},
    {Family::Tms29, ChipId(kMakerMoselVitelic, 0x03), 4096, "Mosel Vitelic", "V29C51004T", "1111", Sectors(KB(1)),
     AllBut(kCodes | kLayout)},
    {Family::Tms29, ChipId(kMakerMoselVitelic, 0xA3), 4096, "Mosel Vitelic", "V29C51004B", "1111", Sectors(KB(1)),
     AllBut(kCodes | kLayout)},
    {Family::Tms29, ChipId(kMakerMoselVitelic, 0x20), 512, "Mosel Vitelic", "V29LC51000", "2211", Sectors(512),
     AllBut(kCodes)},
    {Family::Tms29, ChipId(kMakerMoselVitelic, 0x60), 1024, "Mosel Vitelic", "V29LC51001", "2211", Sectors(512),
     kNoFacts},
    {Family::Tms29, ChipId(kMakerMoselVitelic, 0x82), 2048, "Mosel Vitelic", "V29LC51002", "1211", Sectors(512),
     kNoFacts},
    // EFST F49B002UA datasheet: 2 Mbit 5 V, JEDEC commands, upper boot
    // sector, no connection at pin 1, A17 at pin 30. Device code 00 not
    // confirmed by the datasheet at hand.
    {Family::Tms29, ChipId(kMakerEfst, 0x00), 2048, "EFST", "F49B002UA", "1211", BootTop(KB(128), kBoot16_8_8_96),
     AllBut(kCodes)},
    // PMC Pm29F004 datasheet: JEDEC pinout and commands, 16 KB boot block at
    // the top or bottom; the Pm29F002 as its 2 Mbit sibling (its own
    // datasheet not at hand; no connection at its pin 1). Device codes and
    // the command-address decoding not confirmed.
    {Family::Tms29, ChipId(kMakerPmc, 0x1D), 2048, "PMC", "Pm29F002T", "1211", BootTop(KB(128), kBoot16_8_8_96),
     kNoFacts},
    {Family::Tms29, ChipId(kMakerPmc, 0x2D), 2048, "PMC", "Pm29F002B", "1211", BootBottom(KB(128), kBoot16_8_8_96),
     kNoFacts},
    {Family::Tms29, ChipId(kMakerPmc, 0x1E), 4096, "PMC", "Pm29F004T", "1111", BootTop(KB(128), kBoot16_8_8_96),
     AllBut(kCodes)},
    {Family::Tms29, ChipId(kMakerPmc, 0x2E), 4096, "PMC", "Pm29F004B", "1111", BootBottom(KB(128), kBoot16_8_8_96),
     AllBut(kCodes)},
    // ST M29F010B and M29F512B: JEDEC commands, no connection at pins 1 and
    // 30, uniform 16 KB (M29F010B) and 64 KB (M29F512B) blocks. Device codes 20
    // and 24 and the block layouts not confirmed by a datasheet at hand.
    {Family::Tms29, ChipId(kMakerSt, 0x20), 1024, "STMicroelectronics", "M29F010B", "2211", Sectors(KB(16)),
     AllBut(kCodes | kLayout)},
    {Family::Tms29, ChipId(kMakerSt, 0x24), 512, "STMicroelectronics", "M29F512B", "2211", Sectors(KB(64)),
     AllBut(kCodes | kLayout)},
    // Hyundai HY29F040, also sold as BM29F040: 512 KB, eight 64 KB sectors,
    // A18 at pin 1, A17 at pin 30 as the HY29F040A. Device code 40 not
    // confirmed by a datasheet at hand.
    {Family::Tms29, ChipId(kMakerHynix, 0x40), 4096, "Hynix", "HY29F040 oder BM29F040", "1111", Sectors(KB(64)),
     AllBut(kCodes)},
    // Fujitsu MBM29F002TC/BC datasheet DS05-20868: 2 Mbit 5 V, JEDEC
    // commands, 32-pin PLCC and TSOP, hardware RESET# at pin 1, A17 at pin
    // 30; erase layout: 16, 8, 8 and 32 KB boot sectors at the top (TC) or
    // the bottom (BC) and three 64 KB sectors. Codes 04/B0 and 04/34 from the
    // MBM29F002T/B datasheet of the same family.
    {Family::Tms29, ChipId(kMakerFujitsu, 0xB0), 2048, "Fujitsu", "MBM29F002TC", "1311",
     BootTop(KB(64), kBoot16_8_8_32), kAllFacts},
    {Family::Tms29, ChipId(kMakerFujitsu, 0x34), 2048, "Fujitsu", "MBM29F002BC", "1311",
     BootBottom(KB(64), kBoot16_8_8_32), kAllFacts},

    {Family::At, ChipId(kMakerAtmel, 0x5D), 512, "Atmel", "AT29C512", "2211", Page(128), kNoFacts},
    {Family::At, ChipId(kMakerAtmel, 0xD5), 1024, "Atmel", "AT29C010A", "2211", Page(128), kAllFacts},
    // Atmel AT29C020 datasheet 0291: 256-byte sectors, no connection at pin 1,
    // A17 at pin 30. Device code DA not confirmed by the datasheet at hand.
    {Family::At, ChipId(kMakerAtmel, 0xDA), 2048, "Atmel", "AT29C020", "1211", Page(256), AllBut(kCodes)},
    // Atmel AT29C040A datasheet: maker 1F, device A4, 256-byte sectors, A18
    // at pin 1, A17 at pin 30.
    {Family::At, ChipId(kMakerAtmel, 0xA4), 4096, "Atmel", "AT29C040A", "1111", Page(256), kAllFacts},
    // Atmel AT29C257 datasheet: 32 KB, 64-byte pages, pin-compatible with the
    // AT29C512 (no connection at pins 1 and 30). Device code DC not confirmed
    // by the datasheet at hand.
    {Family::At, ChipId(kMakerAtmel, 0xDC), 256, "Atmel", "AT29C257", "2211", Page(64), AllBut(kCodes)},

    {Family::Sst, ChipId(kMakerSst, 0x07), 1024, "Silicon Storage Technology", "ST29EE010", "1111", Page(128),
     kAllFacts},
    {Family::Sst, ChipId(kMakerSst, 0x10), 2048, "Silicon Storage Technology", "ST29EE020", "1211", Page(128),
     kAllFacts},
    {Family::Sst, ChipId(kMakerWinbond, 0xC1), 1024, "Winbond/AE", "W29EE011 oder AE29F1008", "1111", Page(128),
     kAllFacts},
    {Family::Sst, ChipId(kMakerWinbond, 0x45), 2048, "Winbond", "W29C020 oder AE29F2008", "1211", Page(128), kAllFacts},
    {Family::Sst, ChipId(kMakerWinbond, 0xC8), 512, "Winbond", "W29EE512P", "2211", Page(128), kNoFacts},
    // SST SST29EE512 datasheet S71060: 128-byte pages, no connection at pins
    // 1 and 30. Device code 5D not confirmed by the datasheet at hand.
    {Family::Sst, ChipId(kMakerSst, 0x5D), 512, "Silicon Storage Technology", "SST29EE512", "2211", Page(128),
     AllBut(kCodes)},
    // Winbond W29C040 datasheet: maker DA, device 46, 256-byte pages, ID mode
    // by AA/55/80/AA/55/60, A18 at pin 1, A17 at pin 30.
    {Family::Sst, ChipId(kMakerWinbond, 0x46), 4096, "Winbond", "W29C040", "1111", Page(256), kAllFacts},
};

inline constexpr size_t kCatalogueSize = sizeof(kCatalogue) / sizeof(kCatalogue[0]);
