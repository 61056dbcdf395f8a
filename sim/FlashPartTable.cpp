#include "sim/FlashPartTable.h"

#include <cstring>

namespace sim {

const uint32_t kBootEnds16_8_8_32[] = {0x4000, 0x6000, 0x8000, 0x10000, 0};
const uint32_t kBootEnds16_8_8_96[] = {0x4000, 0x6000, 0x8000, 0x20000, 0};

namespace {

constexpr Nanos Us(uint64_t n) { return n * kMicrosecond; }
constexpr Nanos Ms(uint64_t n) { return n * kMillisecond; }
constexpr uint32_t KB(uint32_t n) { return n * 1024; }

// Typical and maximum times of one program (byte or page) and one chip erase.
struct Timing {
    Nanos programTypical;
    Nanos programMax;
    Nanos eraseTypical;
    Nanos eraseMax;
};

// Maker codes as the parts' datasheets give them at ID address 0 (the board
// keeps its own, so that a slip in the program's codes shows up against it).
constexpr uint8_t kMakerAmd = 0x01;          // Am29F040 datasheet
constexpr uint8_t kMakerFujitsu = 0x04;      // MBM29F040A datasheet
constexpr uint8_t kMakerEon = 0x1C;          // EN29F002 datasheet: behind the continuation code 7F
constexpr uint8_t kMakerAtmel = 0x1F;        // AT29C040A datasheet
constexpr uint8_t kMakerSt = 0x20;           // M29F040 datasheet
constexpr uint8_t kMakerCatalyst = 0x31;     // CAT28F010 datasheet
constexpr uint8_t kMakerAmic = 0x37;         // A29002 datasheet
constexpr uint8_t kMakerMoselVitelic = 0x40; // V29C51002 datasheet
constexpr uint8_t kMakerIntel = 0x89;        // 28F001BX datasheet 290406
constexpr uint8_t kMakerEfst = 0x8C;         // F49B002UA datasheet
constexpr uint8_t kMakerPmc = 0x9D;          // Pm29F004 datasheet
constexpr uint8_t kMakerHynix = 0xAD;        // HY29F002 datasheet
constexpr uint8_t kMakerSst = 0xBF;          // SST39SF010A datasheet
constexpr uint8_t kMakerMacronix = 0xC2;     // MX29F040 datasheet
constexpr uint8_t kMakerIssi = 0xD5;         // IS28F010: JEDEC list, no datasheet at hand gives it
constexpr uint8_t kMakerWinbond = 0xDA;      // W29C020 datasheet

constexpr uint16_t kA0toA10 = 0x7FF;
constexpr uint16_t kA0toA11 = 0xFFF;
constexpr uint16_t kA0toA14 = 0x7FFF;

// Status bits of the AMD embedded algorithms; parts with only DQ7 and DQ6 show none.
constexpr uint8_t kAmdStatus = kStatusTimeLimit | kStatusEraseTimer | kStatusEraseToggle;
constexpr uint8_t kPollingOnly = 0;

constexpr FlashPart Part(const char* name, uint8_t maker, uint8_t device, uint32_t bytes, CommandSet commands,
                         Timing time)
{
    FlashPart part;
    part.name = name;
    part.maker = maker;
    part.device = device;
    part.bytes = bytes;
    part.commands = commands;
    part.programTypical = time.programTypical;
    part.programMax = time.programMax;
    part.eraseTypical = time.eraseTypical;
    part.eraseMax = time.eraseMax;
    return part;
}

// How a JEDEC part erases one sector: its sector map and the sector-erase times.
struct SectorErase {
    uint32_t bytes; // Uniform: every sector; boot maps: the main sectors
    Sectors map;
    Nanos typical;
    Nanos max;
    const uint32_t* bootEnds = kBootEnds16_8_8_32;
    uint8_t command = 0x30;
};

constexpr FlashPart Jedec(const char* name, uint8_t maker, uint8_t device, uint32_t bytes, uint16_t lines, PinUse pin1,
                          PinUse pin30, Timing time, SectorErase sector, uint8_t statusBits,
                          IdLayout idLayout = IdLayout::Plain)
{
    FlashPart part = Part(name, maker, device, bytes, CommandSet::Jedec, time);
    part.commandLines = lines;
    part.pin1 = pin1;
    part.pin30 = pin30;
    part.sectorBytes = sector.bytes;
    part.sectors = sector.map;
    part.sectorEraseTypical = sector.typical;
    part.sectorEraseMax = sector.max;
    part.bootEnds = sector.bootEnds;
    part.sectorCommand = sector.command;
    part.statusBits = statusBits;
    part.idLayout = idLayout;
    return part;
}

// Which of the two ID entries a page-write part knows.
struct IdEntries {
    bool by90;
    bool by60;
};

constexpr FlashPart PageWrite(const char* name, uint8_t maker, uint8_t device, uint32_t bytes, PinUse pin30,
                              Timing time, Nanos loadWindow, Protection protection, Unloaded unloaded, IdEntries id)
{
    FlashPart part = Part(name, maker, device, bytes, CommandSet::PageWrite, time);
    part.commandLines = kA0toA14;
    part.pin30 = pin30;
    part.pageBytes = 128;
    part.loadWindow = loadWindow;
    part.protection = protection;
    part.unloaded = unloaded;
    part.idBy90 = id.by90;
    part.idBy60 = id.by60;
    return part;
}

// Erase times of the 112 KB main block and of a boot or parameter block.
constexpr FlashPart BootBlock(const char* name, uint8_t device, Sectors boot)
{
    FlashPart part =
        Part(name, kMakerIntel, device, KB(128), CommandSet::BootBlock, {Us(10), Us(10), Ms(2400), Ms(2400)});
    part.smallBlockErase = Ms(800);
    part.pin1 = PinUse::Vpp;
    part.pin30 = PinUse::PowerDown;
    part.sectors = boot;
    return part;
}

// Program and erase times are the summed pulse times the cells need.
constexpr FlashPart Bulk(const char* name, uint8_t maker, uint8_t device, uint32_t bytes, PinUse pin30)
{
    FlashPart part = Part(name, maker, device, bytes, CommandSet::Bulk28F, {Us(10), Us(10), Ms(1000), Ms(1000)});
    part.pin1 = PinUse::Vpp;
    part.pin30 = pin30;
    return part;
}

// A page-write part whose page is not the usual 128 bytes, and what
// its pin 1 carries (A18 on the 512 KB parts).
constexpr FlashPart WithPage(FlashPart part, uint32_t pageBytes, PinUse pin1 = PinUse::NotConnected)
{
    part.pageBytes = pageBytes;
    part.pin1 = pin1;
    return part;
}

// A part whose ID mode reports its boot-block lockout at A1.
constexpr FlashPart WithBootLockout(FlashPart part)
{
    part.bootLockout = true;
    return part;
}

// An Atmel AT29 part: with protection on, a plain write runs the write timer for a page-write time.
constexpr FlashPart Atmel29(FlashPart part)
{
    part.protectedWrite = ProtectedWrite::TimedDummy;
    return part;
}

constexpr IdEntries kBy90{true, false};
constexpr IdEntries kBy90And60{true, true};
constexpr IdEntries kBy60{false, true};

using P = PinUse;

// 2 Mbit 002 types with RESET# at pin 1, A17 at pin 30.
constexpr Timing kAmd002{Us(7), Us(300), Ms(7000), Ms(56000)};
// 1 s typical and 8 s maximum per sector, in the AMD datasheets and those of their second sources.
constexpr Nanos kAmdSectorTypical = Ms(1000);
constexpr Nanos kAmdSectorMax = Ms(8000);
constexpr SectorErase kAmd64KTop{KB(64), Sectors::TopBoot, kAmdSectorTypical, kAmdSectorMax};
constexpr SectorErase kAmd64KBottom{KB(64), Sectors::BottomBoot, kAmdSectorTypical, kAmdSectorMax};
constexpr SectorErase kAmd64KUniform{KB(64), Sectors::Uniform, kAmdSectorTypical, kAmdSectorMax};
constexpr SectorErase kAmd16KUniform{KB(16), Sectors::Uniform, kAmdSectorTypical, kAmdSectorMax};
// Mosel Vitelic parts: 512-byte sectors erased in at most 10 ms (no typical time given: taken as the maximum); the
// V29C51004 with 1 KB sectors as peers' tables give them (no datasheet at hand)
constexpr SectorErase kMosel512{512, Sectors::Uniform, Ms(10), Ms(10)};
constexpr SectorErase kMosel1K{KB(1), Sectors::Uniform, Ms(10), Ms(10)};
// PMC Pm29F parts: 50 ms typical block erase; the maximum is not given there: taken as the W49F020's chip erase
constexpr SectorErase kPm29FTop{KB(128), Sectors::TopBoot, Ms(50), Ms(1000), kBootEnds16_8_8_96};
constexpr SectorErase kPm29FBottom{KB(128), Sectors::BottomBoot, Ms(50), Ms(1000), kBootEnds16_8_8_96};
// Atmel AT49F parts: byte program 10 us typical and chip erase 10 s (AT49F001 datasheet); the maximum times are
// not given there: taken as the AT49F002's. The AT49F020 and AT49F040 datasheets give 50 us byte program
constexpr Timing kAt49F{Us(10), Us(100), Ms(10000), Ms(20000)};
constexpr Timing kAt49F50us{Us(50), Us(100), Ms(10000), Ms(20000)};
// No sector-erase time found for the AT49F001/002: taken as the chip erase's
constexpr SectorErase kAt49FUniform{KB(64), Sectors::Uniform, Ms(10000), Ms(20000)};
// AT49F010/020/040(A)/040T/512 datasheets: a chip erase only, no sector erase command
constexpr SectorErase kChipEraseOnly{0, Sectors::None, 0, 0};

} // namespace

const FlashPart kFlashParts[] = {
    BootBlock("28F001BX-T", 0x94, Sectors::TopBoot),    // Intel 28F001BX datasheet 290406: 8 KB boot block at the top
    BootBlock("28F001BX-B", 0x95, Sectors::BottomBoot), // Intel 28F001BX datasheet 290406: boot block at the bottom

    Bulk("28F512", kMakerIntel, 0xB8, KB(64), P::NotConnected),  // Intel 28F512 datasheet
    Bulk("28F010", kMakerIntel, 0xB4, KB(128), P::NotConnected), // Intel 28F010 datasheet
    Bulk("28F020", kMakerIntel, 0xBD, KB(256), P::A17),          // Intel 28F020 datasheet
    Bulk("M28F101", kMakerSt, 0x07, KB(128), P::NotConnected),   // ST M28F101 datasheet
    Bulk("AM28F020", kMakerAmd, 0x2A, KB(256), P::A17),          // AMD Am28F020 datasheet 14727
    // Catalyst CAT28F512/010/020 datasheets: 10 us program pulses, about 0.5 s chip erase typical, a stop timer
    // for program and erase; maker 31, device codes as the Intel parts' (not confirmed by the datasheets at hand)
    Bulk("CAT28F512", kMakerCatalyst, 0xB8, KB(64), P::NotConnected),
    Bulk("CAT28F010", kMakerCatalyst, 0xB4, KB(128), P::NotConnected),
    Bulk("CAT28F020", kMakerCatalyst, 0xBD, KB(256), P::A17),
    // AMD Am28F010 and Am28F512 (pulse-and-verify types); device codes A7 and 25 not confirmed by a datasheet at
    // hand
    Bulk("AM28F010", kMakerAmd, 0xA7, KB(128), P::NotConnected),
    Bulk("AM28F512", kMakerAmd, 0x25, KB(64), P::NotConnected),
    // ST M28F201 datasheet: maker 20, device F4, 10 us byte program, chip erase in 1 s, erase/program stop timer,
    // Vpp at pin 1, A17 at pin 30
    Bulk("M28F201", kMakerSt, 0xF4, KB(256), P::A17),
    // ISSI IS28F010/IS28F020: 28F0x0 pulse-and-verify parts, Vpp at pin 1, A17 at pin 30 of the IS28F020. Maker D5
    // and device codes B4 and BD (as the Intel parts') not confirmed by a datasheet at hand
    Bulk("IS28F010", kMakerIssi, 0xB4, KB(128), P::NotConnected),
    Bulk("IS28F020", kMakerIssi, 0xBD, KB(256), P::A17),

    // Mosel Vitelic V29C51002T/B datasheet: 20 us byte program, 512-byte sectors. Sector erase in at most 10 ms
    // and end of cycle by DQ7 data polling and DQ6 toggle only, as the V29C51000 datasheet of the same family
    // gives them; no typical sector-erase time given: taken as the maximum.
    Jedec("V29C51002T", kMakerMoselVitelic, 0x02, KB(256), kA0toA10, P::NotConnected, P::A17,
          {Us(10), Us(20), Ms(10), Ms(20)}, {512, Sectors::Uniform, Ms(10), Ms(10)}, kPollingOnly),
    Jedec("V29C51002B", kMakerMoselVitelic, 0xA2, KB(256), kA0toA10, P::NotConnected, P::A17,
          {Us(10), Us(20), Ms(10), Ms(20)}, {512, Sectors::Uniform, Ms(10), Ms(10)}, kPollingOnly),
    // AMIC A29001/A290011 series datasheet; sector-erase times as the AMD parts, not confirmed by the datasheet
    Jedec("A29001(1)T", kMakerAmic, 0xA1, KB(128), kA0toA10, P::NotConnected, P::NotConnected,
          {Us(8), Us(300), Ms(2000), Ms(16000)}, kAmd64KTop, kAmdStatus),
    Jedec("A29001(1)B", kMakerAmic, 0xC4, KB(128), kA0toA10, P::NotConnected, P::NotConnected,
          {Us(8), Us(300), Ms(2000), Ms(16000)}, kAmd64KBottom, kAmdStatus),
    // AMIC A29002/A290021 series datasheet: A12-A17 don't care in command cycles; sector-erase times as the AMD
    // parts, not confirmed by the datasheet
    Jedec("A29002(1)T", kMakerAmic, 0x8C, KB(256), kA0toA11, P::ResetIn, P::A17, {Us(8), Us(300), Ms(4000), Ms(32000)},
          kAmd64KTop, kAmdStatus),
    Jedec("A29002(1)B", kMakerAmic, 0x0D, KB(256), kA0toA11, P::ResetIn, P::A17, {Us(8), Us(300), Ms(4000), Ms(32000)},
          kAmd64KBottom, kAmdStatus),
    // Macronix MX29F001T/B datasheet: 7 us byte program; sector-erase times as the AMD parts, not confirmed
    Jedec("MX29F001(N)T", kMakerMacronix, 0x18, KB(128), kA0toA10, P::NotConnected, P::NotConnected,
          {Us(7), Us(300), Ms(4000), Ms(32000)}, kAmd64KTop, kAmdStatus),
    Jedec("MX29F001(N)B", kMakerMacronix, 0x19, KB(128), kA0toA10, P::NotConnected, P::NotConnected,
          {Us(7), Us(300), Ms(4000), Ms(32000)}, kAmd64KBottom, kAmdStatus),
    // Macronix MX29F002T/B datasheet: RESET# at pin 1 (not on the N types); sector-erase times not confirmed
    Jedec("MX29F002(N)T", kMakerMacronix, 0xB0, KB(256), kA0toA10, P::ResetIn, P::A17, kAmd002, kAmd64KTop, kAmdStatus),
    Jedec("MX29F002(N)B", kMakerMacronix, 0x34, KB(256), kA0toA10, P::ResetIn, P::A17, kAmd002, kAmd64KBottom,
          kAmdStatus),
    // Macronix MX29F040 datasheet: 8 equal 64 KB sectors, 7 us byte program; sector-erase times not confirmed
    Jedec("MX29F040", kMakerMacronix, 0xA4, KB(512), kA0toA10, P::A18, P::A17, {Us(7), Us(300), Ms(8000), Ms(64000)},
          kAmd64KUniform, kAmdStatus),
    // Hynix HY29F002T datasheet; sector-erase times as the AMD parts, not confirmed
    Jedec("HY29F002T", kMakerHynix, 0xB0, KB(256), kA0toA10, P::ResetIn, P::A17, kAmd002, kAmd64KTop, kAmdStatus),
    // AMD Am29F010 datasheet: the original part decodes A0-A14 in command cycles (5555/2AAA only), 8 sectors
    // of 16 KB; sector-erase times as the Am29F010B, not confirmed for the original part
    Jedec("AM29F010", kMakerAmd, 0x20, KB(128), kA0toA14, P::NotConnected, P::NotConnected,
          {Us(7), Us(300), Ms(8000), Ms(64000)}, kAmd16KUniform, kAmdStatus),
    // AMD Am29F040 datasheet: the original part decodes A0-A14 in command cycles (5555/2AAA only), 8 sectors
    // of 64 KB, 1 s typical sector erase
    Jedec("AM29F040", kMakerAmd, 0xA4, KB(512), kA0toA14, P::A18, P::A17, {Us(7), Us(300), Ms(8000), Ms(64000)},
          kAmd64KUniform, kAmdStatus),
    // AMIC A29040A series datasheet: A11-A18 don't care in command cycles; sector-erase times not confirmed
    Jedec("A29040A", kMakerAmic, 0x86, KB(512), kA0toA10, P::A18, P::A17, {Us(8), Us(300), Ms(8000), Ms(64000)},
          kAmd64KUniform, kAmdStatus),
    // Fujitsu MBM29F040A datasheet; sector-erase times as the AMD parts, not confirmed
    Jedec("MBM29F040A", kMakerFujitsu, 0xA4, KB(512), kA0toA10, P::A18, P::A17, {Us(8), Us(300), Ms(8000), Ms(64000)},
          kAmd64KUniform, kAmdStatus),

    // EON EN29F002T/B datasheet: continuation code 7F before the codes, status bits DQ7, DQ6, DQ5, DQ3, DQ2 as
    // the AMD parts; sector-erase times not confirmed
    Jedec("EN29F002(N)T", kMakerEon, 0x92, KB(256), kA0toA10, P::ResetIn, P::A17, {Us(7), Us(300), Ms(3500), Ms(30000)},
          kAmd64KTop, kAmdStatus, IdLayout::Continuation),
    Jedec("EN29F002(N)B", kMakerEon, 0x97, KB(256), kA0toA10, P::ResetIn, P::A17, {Us(7), Us(300), Ms(3500), Ms(30000)},
          kAmd64KBottom, kAmdStatus, IdLayout::Continuation),
    // EON EN29F040 datasheet; sector-erase times not confirmed
    Jedec("EN29F040", kMakerEon, 0x04, KB(512), kA0toA10, P::A18, P::A17, {Us(7), Us(300), Ms(3500), Ms(30000)},
          kAmd64KUniform, kAmdStatus, IdLayout::Continuation),
    // EON EN29F010 and EN29F512: eight and four 16 KB sectors, no connection at pins 1 and 30. The EN29F010 answers
    // 7F at 0 with its device code at 1, the EN29F512 7F at 0 and 1; both give their codes at 100 and 101. Device
    // codes, ID layout, command-address decoding and times not confirmed: as the EN29F002's
    Jedec("EN29F010", kMakerEon, 0x20, KB(128), kA0toA10, P::NotConnected, P::NotConnected,
          {Us(7), Us(300), Ms(3500), Ms(30000)}, kAmd16KUniform, kAmdStatus, IdLayout::MakerContinuation),
    Jedec("EN29F512", kMakerEon, 0x21, KB(64), kA0toA10, P::NotConnected, P::NotConnected,
          {Us(7), Us(300), Ms(3500), Ms(30000)}, kAmd16KUniform, kAmdStatus, IdLayout::Continuation),

    // TI TMS29F040 datasheet: second source of the Am29F040; sector-erase times and DQ2 not confirmed
    Jedec("TMS29F040", kMakerAmd, 0xA4, KB(512), kA0toA14, P::A18, P::A17, {Us(14), Us(300), Ms(8000), Ms(64000)},
          kAmd64KUniform, kAmdStatus),
    // Winbond W49F002U datasheet: 35 us byte program, 100 ms chip and sector erase typical, 16/8/8/96 KB boot
    // sectors and a 128 KB main sector, end of cycle by DQ7 data polling and DQ6 toggle only; the maximum
    // sector-erase time is not given: taken as the chip erase's
    Jedec("W49F002U", kMakerWinbond, 0x0B, KB(256), kA0toA14, P::ResetIn, P::A17, {Us(35), Us(50), Ms(100), Ms(1000)},
          {KB(128), Sectors::TopBoot, Ms(100), Ms(1000), kBootEnds16_8_8_96}, kPollingOnly),
    // AMD Am29F010B datasheet 22336: A11-A16 don't care in command cycles, 1 s typical, 8 s maximum sector erase
    Jedec("AM29F010B", kMakerAmd, 0x20, KB(128), kA0toA10, P::NotConnected, P::NotConnected,
          {Us(7), Us(300), Ms(8000), Ms(64000)}, kAmd16KUniform, kAmdStatus),
    // AMD Am29F040B datasheet 21445: A11-A18 don't care in command cycles, 1 s typical, 8 s maximum sector erase
    Jedec("AM29F040B", kMakerAmd, 0xA4, KB(512), kA0toA10, P::A18, P::A17, {Us(7), Us(300), Ms(8000), Ms(64000)},
          kAmd64KUniform, kAmdStatus),
    // AMD Am29F002/Am29F002N datasheet 21527: RESET# at pin 1 (not on the N types), 1 s typical sector erase
    Jedec("AM29F002(N)T", kMakerAmd, 0xB0, KB(256), kA0toA10, P::ResetIn, P::A17, kAmd002, kAmd64KTop, kAmdStatus),
    Jedec("AM29F002(N)B", kMakerAmd, 0x34, KB(256), kA0toA10, P::ResetIn, P::A17, kAmd002, kAmd64KBottom, kAmdStatus),
    // Atmel AT49F002(N)/(N)T datasheet: 50 us byte program, 10 s chip erase, end of cycle by DQ7 data polling
    // and DQ6 toggle only, 16 KB boot block whose lockout ID mode reports at 00002 (I/O0 low: unlocked); no
    // sector-erase time found: taken as the chip erase's
    WithBootLockout(Jedec("AT49F002(N)", kMakerAtmel, 0x07, KB(256), kA0toA14, P::ResetIn, P::A17,
                          {Us(50), Us(100), Ms(10000), Ms(20000)}, {KB(64), Sectors::BottomBoot, Ms(10000), Ms(20000)},
                          kPollingOnly)),
    WithBootLockout(Jedec("AT49F002(N)T", kMakerAtmel, 0x08, KB(256), kA0toA14, P::ResetIn, P::A17,
                          {Us(50), Us(100), Ms(10000), Ms(20000)}, {KB(64), Sectors::TopBoot, Ms(10000), Ms(20000)},
                          kPollingOnly)),
    // ST M29F040 datasheet; block-erase times not confirmed
    Jedec("M29F040", kMakerSt, 0xE2, KB(512), kA0toA14, P::A18, P::A17, {Us(10), Us(200), Ms(5000), Ms(30000)},
          kAmd64KUniform, kAmdStatus),
    // SST SST39SF010A/020A/040A datasheet: 14 us byte program, 70 ms chip erase, 4 KB sectors erased in 18 ms
    // typical, 25 ms maximum; end of cycle by DQ7 data polling and DQ6 toggle only
    Jedec("SST39SF010A", kMakerSst, 0xB5, KB(128), kA0toA14, P::NotConnected, P::NotConnected,
          {Us(14), Us(20), Ms(70), Ms(100)}, {KB(4), Sectors::Uniform, Ms(18), Ms(25)}, kPollingOnly),
    Jedec("SST39SF020A", kMakerSst, 0xB6, KB(256), kA0toA14, P::NotConnected, P::A17, {Us(14), Us(20), Ms(70), Ms(100)},
          {KB(4), Sectors::Uniform, Ms(18), Ms(25)}, kPollingOnly),
    Jedec("SST39SF040A", kMakerSst, 0xB7, KB(512), kA0toA14, P::A18, P::A17, {Us(14), Us(20), Ms(70), Ms(100)},
          {KB(4), Sectors::Uniform, Ms(18), Ms(25)}, kPollingOnly),
    // Winbond W49F020 datasheet (rev. A4): RESET# at pin 1, A17 at pin 30, 50 us maximum byte program, 100 ms
    // typical chip erase, 8 KB boot block, no sector erase (the array counts as one sector); DQ7 data polling and
    // DQ6 toggle only; ID mode gives DA, 8C and the boot-block lockout in DQ0 at 00002. Typical byte program and
    // maximum erase not confirmed: as the W49F002U's
    WithBootLockout(Jedec("W49F020", kMakerWinbond, 0x8C, KB(256), kA0toA14, P::ResetIn, P::A17,
                          {Us(35), Us(50), Ms(100), Ms(1000)}, {KB(256), Sectors::Uniform, Ms(100), Ms(1000)},
                          kPollingOnly)),
    // Winbond W39F010 datasheet: 50 us maximum byte program, 100 ms maximum chip erase, 32 pages of 4 KB erased
    // in at most 25 ms; DQ7 data polling and DQ6 toggle only. No typical times given: taken as the maximum.
    // Device code A1 and the page erase command 50 (as a peer tested on the part sends it; 30 in no source at
    // hand) not confirmed by the datasheet at hand
    Jedec("W39F010", kMakerWinbond, 0xA1, KB(128), kA0toA14, P::NotConnected, P::NotConnected,
          {Us(50), Us(50), Ms(100), Ms(100)}, {KB(4), Sectors::Uniform, Ms(25), Ms(25), kBootEnds16_8_8_32, 0x50},
          kPollingOnly),
    // Atmel AT49F010/AT49HF010, AT49F020, AT49F040(A)/040T, AT49F001(N)(T) and AT49F512 datasheets: 5555/2AAA
    // commands, a boot block whose lockout ID mode reports at 00002, a chip erase only on the AT49F010/020/040/512;
    // AT49F001: RESET# at pin 1 (not connected on the N types), 16 KB boot block, two 8 KB parameter blocks, 32 KB and
    // 64 KB main blocks. Device codes not confirmed by the datasheets at hand
    WithBootLockout(Jedec("AT49F010", kMakerAtmel, 0x17, KB(128), kA0toA14, P::NotConnected, P::NotConnected, kAt49F,
                          kChipEraseOnly, kPollingOnly)),
    WithBootLockout(Jedec("AT49F020", kMakerAtmel, 0x0B, KB(256), kA0toA14, P::NotConnected, P::A17, kAt49F50us,
                          kChipEraseOnly, kPollingOnly)),
    WithBootLockout(Jedec("AT49F040(A)", kMakerAtmel, 0x13, KB(512), kA0toA14, P::A18, P::A17, kAt49F50us,
                          kChipEraseOnly, kPollingOnly)),
    WithBootLockout(Jedec("AT49F040T", kMakerAtmel, 0x12, KB(512), kA0toA14, P::A18, P::A17, kAt49F50us, kChipEraseOnly,
                          kPollingOnly)),
    WithBootLockout(Jedec("AT49F001(A)(N)", kMakerAtmel, 0x05, KB(128), kA0toA14, P::ResetIn, P::NotConnected, kAt49F,
                          {KB(64), Sectors::BottomBoot, Ms(10000), Ms(20000)}, kPollingOnly)),
    WithBootLockout(Jedec("AT49F001(A)(N)T", kMakerAtmel, 0x04, KB(128), kA0toA14, P::ResetIn, P::NotConnected, kAt49F,
                          {KB(64), Sectors::TopBoot, Ms(10000), Ms(20000)}, kPollingOnly)),
    WithBootLockout(Jedec("AT49F512", kMakerAtmel, 0x03, KB(64), kA0toA14, P::NotConnected, P::NotConnected, kAt49F,
                          kChipEraseOnly, kPollingOnly)),
    // SST SST39SF512 datasheet S71149: 20 us typical, 30 us maximum byte program, 15 ms typical chip erase, 4 KB
    // sectors erased in 7 ms typical; DQ7 data polling and DQ6 toggle only. Maximum erase times not given there:
    // taken as the SST39SF0x0A's. Device code B4 not confirmed by the datasheet at hand
    Jedec("SST39SF512(A)", kMakerSst, 0xB4, KB(64), kA0toA14, P::NotConnected, P::NotConnected,
          {Us(20), Us(30), Ms(15), Ms(100)}, {KB(4), Sectors::Uniform, Ms(7), Ms(25)}, kPollingOnly),
    // ST M29F002T/NT/B and M29F002BT/BNT/BB/BNB datasheets: maker 20, device B0 and 34, RP# at pin 1 (not
    // connected on the N types), A17 at pin 30, 8 us typical byte program. Command-address decoding (A0-A10),
    // maximum program and erase times (as the M29F040's) and sector-erase times not confirmed
    Jedec("M29F002(B)(N)T", kMakerSt, 0xB0, KB(256), kA0toA10, P::ResetIn, P::A17,
          {Us(8), Us(200), Ms(5000), Ms(30000)}, kAmd64KTop, kAmdStatus),
    Jedec("M29F002B(N)B", kMakerSt, 0x34, KB(256), kA0toA10, P::ResetIn, P::A17, {Us(8), Us(200), Ms(5000), Ms(30000)},
          kAmd64KBottom, kAmdStatus),
    // Macronix MX29F022/022NT/B datasheet PM0556: hardware RESET# at pin 1 (not on the NT type), 7 us byte
    // program, 16/8/8/32 KB boot sectors and three 64 KB sectors. Device codes 36 and 37, command-address decoding
    // and erase times not confirmed: as the MX29F002's
    Jedec("MX29F022(N)T", kMakerMacronix, 0x36, KB(256), kA0toA10, P::ResetIn, P::A17, kAmd002, kAmd64KTop, kAmdStatus),
    Jedec("MX29F022(N)B", kMakerMacronix, 0x37, KB(256), kA0toA10, P::ResetIn, P::A17, kAmd002, kAmd64KBottom,
          kAmdStatus),
    // Macronix MX29F004T/B datasheet: 7 us byte program, 16/8/8/32 KB boot sectors and seven 64 KB sectors, A18 at
    // pin 1, A17 at pin 30. Device codes 45 and 46, command-address decoding and erase times not confirmed: as the
    // MX29F040's
    Jedec("MX29F004T", kMakerMacronix, 0x45, KB(512), kA0toA10, P::A18, P::A17, {Us(7), Us(300), Ms(8000), Ms(64000)},
          kAmd64KTop, kAmdStatus),
    Jedec("MX29F004B", kMakerMacronix, 0x46, KB(512), kA0toA10, P::A18, P::A17, {Us(7), Us(300), Ms(8000), Ms(64000)},
          kAmd64KBottom, kAmdStatus),
    // Hynix HY29F040A datasheet: eight 64 KB sectors, 7 us byte program, 1 s sector erase and 8 s chip erase
    // typical. Device code A4, command-address decoding and maximum times not confirmed: as the Am29F040B's
    Jedec("HY29F040A", kMakerHynix, 0xA4, KB(512), kA0toA10, P::A18, P::A17, {Us(7), Us(300), Ms(8000), Ms(64000)},
          kAmd64KUniform, kAmdStatus),
    // Hynix HY29F002 datasheet: RESET# at pin 1, 7 us byte program, 1 s sector and 7 s chip erase typical, boot
    // sectors at the bottom on the B type. Device code 34 not confirmed by the datasheet at hand
    Jedec("HY29F002B", kMakerHynix, 0x34, KB(256), kA0toA10, P::ResetIn, P::A17, kAmd002, kAmd64KBottom, kAmdStatus),
    // Fujitsu MBM29F004TC/BC datasheet DS05-20876: 512 KB, JEDEC commands and embedded algorithms. Device codes 77
    // and 7B, command-address decoding and times not confirmed: as the MBM29F040A's
    Jedec("MBM29F004TC", kMakerFujitsu, 0x77, KB(512), kA0toA10, P::A18, P::A17, {Us(8), Us(300), Ms(8000), Ms(64000)},
          kAmd64KTop, kAmdStatus),
    Jedec("MBM29F004BC", kMakerFujitsu, 0x7B, KB(512), kA0toA10, P::A18, P::A17, {Us(8), Us(300), Ms(8000), Ms(64000)},
          kAmd64KBottom, kAmdStatus),
    // Mosel Vitelic V29C51000T/B datasheet: 512-byte sectors erased in at most 10 ms, 20 us maximum byte program,
    // 8 KB boot block, DQ7 data polling and DQ6 toggle only; V29LC51000 datasheet: a 5 V part, 30 us maximum byte
    // program. Device codes, the command-address decoding and the V29C51001/51004 and V29LC51001/51002 facts not
    // confirmed: as the V29C51002's
    Jedec("V29C51000B", kMakerMoselVitelic, 0xA0, KB(64), kA0toA10, P::NotConnected, P::NotConnected,
          {Us(10), Us(20), Ms(10), Ms(20)}, kMosel512, kPollingOnly),
    Jedec("V29C51001T", kMakerMoselVitelic, 0x01, KB(128), kA0toA10, P::NotConnected, P::NotConnected,
          {Us(10), Us(20), Ms(10), Ms(20)}, kMosel512, kPollingOnly),
    Jedec("V29C51001B", kMakerMoselVitelic, 0xA1, KB(128), kA0toA10, P::NotConnected, P::NotConnected,
          {Us(10), Us(20), Ms(10), Ms(20)}, kMosel512, kPollingOnly),
    Jedec("V29C51004T", kMakerMoselVitelic, 0x03, KB(512), kA0toA10, P::A18, P::A17, {Us(10), Us(20), Ms(10), Ms(20)},
          kMosel1K, kPollingOnly),
    Jedec("V29C51004B", kMakerMoselVitelic, 0xA3, KB(512), kA0toA10, P::A18, P::A17, {Us(10), Us(20), Ms(10), Ms(20)},
          kMosel1K, kPollingOnly),
    Jedec("V29LC51000", kMakerMoselVitelic, 0x20, KB(64), kA0toA10, P::NotConnected, P::NotConnected,
          {Us(10), Us(30), Ms(10), Ms(20)}, kMosel512, kPollingOnly),
    Jedec("V29LC51001", kMakerMoselVitelic, 0x60, KB(128), kA0toA10, P::NotConnected, P::NotConnected,
          {Us(10), Us(30), Ms(10), Ms(20)}, kMosel512, kPollingOnly),
    Jedec("V29LC51002", kMakerMoselVitelic, 0x82, KB(256), kA0toA10, P::NotConnected, P::A17,
          {Us(10), Us(30), Ms(10), Ms(20)}, kMosel512, kPollingOnly),
    // EFST F49B002UA datasheet: 10 us byte program typical, 16/8/8 KB boot sectors at the top with 96 and 128 KB
    // main sectors, DQ7 data polling and DQ6 toggle only, no
    // connection at pin 1. Device code 00, command-address decoding and the erase and maximum times not confirmed:
    // as the AMD 002 types'
    Jedec("F49B002UA", kMakerEfst, 0x00, KB(256), kA0toA10, P::NotConnected, P::A17,
          {Us(10), Us(300), Ms(7000), Ms(56000)},
          {KB(128), Sectors::TopBoot, kAmdSectorTypical, kAmdSectorMax, kBootEnds16_8_8_96}, kPollingOnly),
    // PMC Pm29F004 datasheet: 12 us byte program and 50 ms block or chip erase typical, a 16 KB boot block, two 8 KB
    // parameter blocks, 96 KB and three 128 KB main blocks, DQ7 data
    // polling and DQ6 toggle only; the Pm29F002 as its 2 Mbit sibling, no connection at its pin 1. Device codes,
    // command-address decoding and the maximum times not confirmed: as the W49F020's
    Jedec("Pm29F002T", kMakerPmc, 0x1D, KB(256), kA0toA10, P::NotConnected, P::A17, {Us(12), Us(50), Ms(50), Ms(1000)},
          kPm29FTop, kPollingOnly),
    Jedec("Pm29F002B", kMakerPmc, 0x2D, KB(256), kA0toA10, P::NotConnected, P::A17, {Us(12), Us(50), Ms(50), Ms(1000)},
          kPm29FBottom, kPollingOnly),
    Jedec("Pm29F004T", kMakerPmc, 0x1E, KB(512), kA0toA10, P::A18, P::A17, {Us(12), Us(50), Ms(50), Ms(1000)},
          kPm29FTop, kPollingOnly),
    Jedec("Pm29F004B", kMakerPmc, 0x2E, KB(512), kA0toA10, P::A18, P::A17, {Us(12), Us(50), Ms(50), Ms(1000)},
          kPm29FBottom, kPollingOnly),
    // ST M29F010B and M29F512B: eight 16 KB blocks and one 64 KB block, 555/2AA commands (A0-A10), no connection
    // at pins 1 and 30, status bits DQ7, DQ6, DQ5, DQ3, DQ2. Device codes 20 and 24 and the times not confirmed: as
    // the M29F002's
    Jedec("M29F010B", kMakerSt, 0x20, KB(128), kA0toA10, P::NotConnected, P::NotConnected,
          {Us(8), Us(200), Ms(5000), Ms(30000)}, kAmd16KUniform, kAmdStatus),
    Jedec("M29F512B", kMakerSt, 0x24, KB(64), kA0toA10, P::NotConnected, P::NotConnected,
          {Us(8), Us(200), Ms(5000), Ms(30000)}, kAmd64KUniform, kAmdStatus),
    // Hyundai HY29F040 (BM29F040 the same part): eight 64 KB sectors, A18 at pin 1, A17 at pin 30. Device code 40,
    // command-address decoding and times not confirmed: as the HY29F040A's
    Jedec("HY29F040", kMakerHynix, 0x40, KB(512), kA0toA10, P::A18, P::A17, {Us(7), Us(300), Ms(8000), Ms(64000)},
          kAmd64KUniform, kAmdStatus),
    // Fujitsu MBM29F002TC/BC datasheet DS05-20868: 5 V, embedded algorithms with DQ7/DQ6/DQ5/DQ3/DQ2, hardware
    // RESET# at pin 1, A17 at pin 30, 16/8/8/32 KB boot sectors at the top or bottom and three 64 KB sectors;
    // maker 04 and device codes B0 and 34 from the MBM29F002T/B datasheet (autoselect at X000/X001, so A0-A10 in
    // command cycles). Times not confirmed: as the Am29F002's
    Jedec("MBM29F002TC", kMakerFujitsu, 0xB0, KB(256), kA0toA10, P::ResetIn, P::A17, kAmd002, kAmd64KTop, kAmdStatus),
    Jedec("MBM29F002BC", kMakerFujitsu, 0x34, KB(256), kA0toA10, P::ResetIn, P::A17, kAmd002, kAmd64KBottom,
          kAmdStatus),

    // Atmel AT29C512 and AT29C010A datasheets: 150 us byte-load window, 10 ms page write; software data
    // protection always on, no disable sequence at hand; a plain write runs the write timer for tWC. The
    // AT29C010A has two 8 KB boot blocks whose lockout ID mode reports at 00002 and 1FFF2
    Atmel29(PageWrite("AT29C512", kMakerAtmel, 0x5D, KB(64), P::NotConnected, {Ms(10), Ms(10), Ms(20), Ms(20)}, Us(150),
                      Protection::AlwaysOn, Unloaded::Indeterminate, kBy90)),
    WithBootLockout(
        Atmel29(PageWrite("AT29C010A", kMakerAtmel, 0xD5, KB(128), P::NotConnected, {Ms(10), Ms(10), Ms(20), Ms(20)},
                          Us(150), Protection::AlwaysOn, Unloaded::Indeterminate, kBy90))),
    // Atmel AT29C020 datasheet 0291: 256-byte sectors, 150 us byte-load window, 10 ms sector program, software
    // data protection off as shipped (on by the first AA/55/A0, off by the six-byte sequence; with it on, a plain
    // write runs the write timer for tWC), two 8 KB boot blocks whose lockout ID mode reports at 00002 and 3FFF2,
    // no connection at pin 1, A17 at pin 30. Device code DA and the chip-erase time (as the AT29C010A's) not
    // confirmed by the datasheet at hand
    WithBootLockout(
        Atmel29(WithPage(PageWrite("AT29C020", kMakerAtmel, 0xDA, KB(256), P::A17, {Ms(10), Ms(10), Ms(20), Ms(20)},
                                   Us(150), Protection::FactoryOff, Unloaded::Indeterminate, kBy90),
                         256))),
    // Atmel AT29C040A datasheet: maker 1F, device A4, 256-byte sectors, 10 ms sector program, two 16 KB boot
    // blocks whose lockout ID mode reports at 00002 and 7FFF2 (FE: can be programmed), A18 at pin 1, A17 at pin
    // 30. Byte-load window, chip-erase time and the factory state of the protection not confirmed: as the
    // AT29C020's
    WithBootLockout(
        Atmel29(WithPage(PageWrite("AT29C040A", kMakerAtmel, 0xA4, KB(512), P::A17, {Ms(10), Ms(10), Ms(20), Ms(20)},
                                   Us(150), Protection::FactoryOff, Unloaded::Indeterminate, kBy90),
                         256, P::A18))),
    // Atmel AT29C257 datasheet: 32 KB, 64-byte pages, 10 ms page program and chip erase, pin-compatible with the
    // AT29C512; software data protection on by AA/55/A0 and off by the six-byte sequence AA/55/80/AA/55/20, as
    // the AT29C256 datasheet gives it. Device code DC, byte-load window and the factory state of the protection
    // not confirmed: protected, as the model had it
    Atmel29(WithPage(PageWrite("AT29C257", kMakerAtmel, 0xDC, KB(32), P::NotConnected, {Ms(10), Ms(10), Ms(10), Ms(10)},
                               Us(150), Protection::FactoryOn, Unloaded::Indeterminate, kBy90),
                     64)),

    // SST SST29EE010/020 datasheet S71061: 5 ms page write, 200 us byte-load window; shipped
    // with software data protection off; ID entry by AA/55/90 or AA/55/80/AA/55/60
    PageWrite("SST29EE010", kMakerSst, 0x07, KB(128), P::NotConnected, {Ms(5), Ms(10), Ms(20), Ms(20)}, Us(200),
              Protection::FactoryOff, Unloaded::Erased, kBy90And60),
    PageWrite("SST29EE020", kMakerSst, 0x10, KB(256), P::A17, {Ms(5), Ms(10), Ms(20), Ms(20)}, Us(200),
              Protection::FactoryOff, Unloaded::Erased, kBy90And60),
    // Winbond W29EE011 datasheet A12: 10 ms page write, 50 ms chip erase, 200 us byte-load window;
    // "optional software-protected data write": shipped unprotected; ID entry by the six bytes only
    PageWrite("W29EE011", kMakerWinbond, 0xC1, KB(128), P::NotConnected, {Ms(10), Ms(10), Ms(50), Ms(50)}, Us(200),
              Protection::FactoryOff, Unloaded::Erased, kBy60),
    // Winbond W29C020 datasheet: "software-protected data write" (shipped protected, unlike the
    // EE parts' optional one), off by the six-byte sequence; the 3-byte JEDEC ID entry as well; ID mode reads
    // the lockout of the first and last 8 KB boot block at 00002 and 3FFF2: FF locked, FE not
    WithBootLockout(PageWrite("W29C020", kMakerWinbond, 0x45, KB(256), P::A17, {Ms(10), Ms(10), Ms(50), Ms(50)},
                              Us(200), Protection::FactoryOn, Unloaded::Erased, kBy90And60)),
    // Winbond W29EE512 datasheet A5: "optional software-protected data write": shipped unprotected;
    // supports both the 3-byte JEDEC ID entry and the original 6-byte one
    PageWrite("W29EE512P", kMakerWinbond, 0xC8, KB(64), P::NotConnected, {Ms(10), Ms(10), Ms(50), Ms(50)}, Us(200),
              Protection::FactoryOff, Unloaded::Erased, kBy90And60),
    // SST SST29EE512 datasheet S71060: 128-byte pages, 5 ms page write typical, protection switched on by the
    // first AA/55/A0. Device code 5D, maximum times and byte-load window not confirmed: as the SST29EE010's
    PageWrite("SST29EE512", kMakerSst, 0x5D, KB(64), P::NotConnected, {Ms(5), Ms(10), Ms(20), Ms(20)}, Us(200),
              Protection::FactoryOff, Unloaded::Erased, kBy90And60),
    // Winbond W29C040 datasheet: maker DA, device 46, 256-byte pages written in 5 ms typical, 50 ms chip erase, ID
    // mode by AA/55/90 or AA/55/80/AA/55/60 (lockout of the 16 KB boot blocks at 00002 and 7FFF2), A18 at pin 1,
    // A17 at pin 30. Maximum page-write time and byte-load
    // window not confirmed: as the W29C020's
    WithBootLockout(WithPage(PageWrite("W29C040", kMakerWinbond, 0x46, KB(512), P::A17, {Ms(5), Ms(10), Ms(50), Ms(50)},
                                       Us(200), Protection::FactoryOff, Unloaded::Erased, kBy90And60),
                             256, P::A18)),
};

const size_t kFlashPartCount = sizeof(kFlashParts) / sizeof(kFlashParts[0]);

// Board-file names that the program's chip list uses for a part.
const PartAlias kFlashPartAliases[] = {
    {"F29F040A", "MBM29F040A"},
    {"ST29EE010", "SST29EE010"},
    {"ST29EE020", "SST29EE020"},
    {"W29EE011 oder AE29F1008", "W29EE011"},
    {"W29C020 oder AE29F2008", "W29C020"},
    {"HY29F040 oder BM29F040", "HY29F040"},
    {"BM29F040", "HY29F040"},
};

const size_t kFlashPartAliasCount = sizeof(kFlashPartAliases) / sizeof(kFlashPartAliases[0]);

const FlashPart* FindFlashPartRow(const char* name)
{
    for (const PartAlias& alias : kFlashPartAliases) {
        if (std::strcmp(name, alias.alias) == 0) {
            name = alias.name;
        }
    }
    for (const FlashPart& part : kFlashParts) {
        if (std::strcmp(name, part.name) == 0) {
            return &part;
        }
    }
    return nullptr;
}

} // namespace sim
