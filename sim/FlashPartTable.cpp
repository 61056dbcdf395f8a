#include "sim/FlashPartTable.h"

#include <cstring>

namespace sim {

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

constexpr uint16_t kA0toA10 = 0x7FF;
constexpr uint16_t kA0toA11 = 0xFFF;
constexpr uint16_t kA0toA14 = 0x7FFF;

constexpr FlashPart Part(const char* name, uint8_t maker, uint8_t device, uint32_t bytes, CommandSet commands,
                         const char* jumpers, Timing time)
{
    FlashPart part;
    part.name = name;
    part.maker = maker;
    part.device = device;
    part.bytes = bytes;
    part.commands = commands;
    part.jumpers = jumpers;
    part.programTypical = time.programTypical;
    part.programMax = time.programMax;
    part.eraseTypical = time.eraseTypical;
    part.eraseMax = time.eraseMax;
    return part;
}

constexpr FlashPart Jedec(const char* name, uint8_t maker, uint8_t device, uint32_t bytes, uint16_t lines, PinUse pin1,
                          PinUse pin30, const char* jumpers, Timing time, uint32_t sectorBytes, Sectors sectors,
                          bool eonIdLayout = false)
{
    FlashPart part = Part(name, maker, device, bytes, CommandSet::Jedec, jumpers, time);
    part.commandLines = lines;
    part.pin1 = pin1;
    part.pin30 = pin30;
    part.sectorBytes = sectorBytes;
    part.sectors = sectors;
    part.eonIdLayout = eonIdLayout;
    return part;
}

// Which of the two ID entries a page-write part knows.
struct IdEntries {
    bool by90;
    bool by60;
};

constexpr FlashPart PageWrite(const char* name, uint8_t maker, uint8_t device, uint32_t bytes, PinUse pin30,
                              const char* jumpers, Timing time, Nanos loadWindow, Protection protection,
                              Unloaded unloaded, IdEntries id)
{
    FlashPart part = Part(name, maker, device, bytes, CommandSet::PageWrite, jumpers, time);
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
        Part(name, 0x89, device, KB(128), CommandSet::BootBlock, "3331", {Us(10), Us(10), Ms(2400), Ms(2400)});
    part.smallBlockErase = Ms(800);
    part.pin1 = PinUse::Vpp;
    part.pin30 = PinUse::PowerDown;
    part.sectors = boot;
    return part;
}

// Program and erase times are the summed pulse times the cells need.
constexpr FlashPart Bulk(const char* name, uint8_t maker, uint8_t device, uint32_t bytes, PinUse pin30)
{
    FlashPart part =
        Part(name, maker, device, bytes, CommandSet::Bulk28F, "1331", {Us(10), Us(10), Ms(1000), Ms(1000)});
    part.pin1 = PinUse::Vpp;
    part.pin30 = pin30;
    return part;
}

constexpr IdEntries kBy90{true, false};
constexpr IdEntries kBy90And60{true, true};
constexpr IdEntries kBy60{false, true};

using P = PinUse;

// 2 Mbit 002 types with RESET# at pin 1, A17 at pin 30.
constexpr Timing kAmd002{Us(7), Us(300), Ms(7000), Ms(56000)};

} // namespace

const FlashPart kFlashParts[] = {
    BootBlock("28F001BX-T", 0x94, Sectors::TopBoot),    // Intel 28F001BX datasheet 290406: 8 KB boot block at the top
    BootBlock("28F001BX-B", 0x95, Sectors::BottomBoot), // Intel 28F001BX datasheet 290406: boot block at the bottom

    Bulk("28F512", 0x89, 0xB8, KB(64), P::NotConnected),   // Intel 28F512 datasheet
    Bulk("28F010", 0x89, 0xB4, KB(128), P::NotConnected),  // Intel 28F010 datasheet
    Bulk("28F020", 0x89, 0xBD, KB(256), P::A17),           // Intel 28F020 datasheet
    Bulk("M28F101", 0x20, 0x07, KB(128), P::NotConnected), // ST M28F101 datasheet
    Bulk("AM28F020", 0x01, 0x2A, KB(256), P::A17),         // AMD Am28F020 datasheet 14727

    // Mosel Vitelic V29C51002T/B datasheet: 20 us byte program, 512-byte sectors
    Jedec("V29C51002T", 0x40, 0x02, KB(256), kA0toA10, P::NotConnected, P::A17, "1311",
          {Us(10), Us(20), Ms(10), Ms(20)}, 512, Sectors::Uniform),
    Jedec("V29C51002B", 0x40, 0xA2, KB(256), kA0toA10, P::NotConnected, P::A17, "1311",
          {Us(10), Us(20), Ms(10), Ms(20)}, 512, Sectors::Uniform),
    // AMIC A29001/A290011 series datasheet
    Jedec("A29001(1)T", 0x37, 0xA1, KB(128), kA0toA10, P::NotConnected, P::NotConnected, "2311",
          {Us(8), Us(300), Ms(2000), Ms(16000)}, KB(64), Sectors::TopBoot),
    Jedec("A29001(1)B", 0x37, 0xC4, KB(128), kA0toA10, P::NotConnected, P::NotConnected, "2311",
          {Us(8), Us(300), Ms(2000), Ms(16000)}, KB(64), Sectors::BottomBoot),
    // AMIC A29002/A290021 series datasheet: A12-A17 don't care in command cycles
    Jedec("A29002(1)T", 0x37, 0x8C, KB(256), kA0toA11, P::ResetIn, P::A17, "1311",
          {Us(8), Us(300), Ms(4000), Ms(32000)}, KB(64), Sectors::TopBoot),
    Jedec("A29002(1)B", 0x37, 0x0D, KB(256), kA0toA11, P::ResetIn, P::A17, "1311",
          {Us(8), Us(300), Ms(4000), Ms(32000)}, KB(64), Sectors::BottomBoot),
    // Macronix MX29F001T/B datasheet: 7 us byte program
    Jedec("MX29F001(N)T", 0xC2, 0x18, KB(128), kA0toA10, P::NotConnected, P::NotConnected, "2211",
          {Us(7), Us(300), Ms(4000), Ms(32000)}, KB(64), Sectors::TopBoot),
    Jedec("MX29F001(N)B", 0xC2, 0x19, KB(128), kA0toA10, P::NotConnected, P::NotConnected, "2211",
          {Us(7), Us(300), Ms(4000), Ms(32000)}, KB(64), Sectors::BottomBoot),
    // Macronix MX29F002T/B datasheet: RESET# at pin 1 (not on the N types)
    Jedec("MX29F002(N)T", 0xC2, 0xB0, KB(256), kA0toA10, P::ResetIn, P::A17, "1311", kAmd002, KB(64), Sectors::TopBoot),
    Jedec("MX29F002(N)B", 0xC2, 0x34, KB(256), kA0toA10, P::ResetIn, P::A17, "1311", kAmd002, KB(64),
          Sectors::BottomBoot),
    // Macronix MX29F040 datasheet: 8 equal 64 KB sectors, 7 us byte program
    Jedec("MX29F040", 0xC2, 0xA4, KB(512), kA0toA10, P::A18, P::A17, "1111", {Us(7), Us(300), Ms(8000), Ms(64000)},
          KB(64), Sectors::Uniform),
    // Hynix HY29F002T datasheet
    Jedec("HY29F002T", 0xAD, 0xB0, KB(256), kA0toA10, P::ResetIn, P::A17, "1311", kAmd002, KB(64), Sectors::TopBoot),
    // AMD Am29F010B datasheet 22336: 8 sectors of 16 KB, A11-A16 don't care in command cycles
    Jedec("AM29F010", 0x01, 0x20, KB(128), kA0toA10, P::NotConnected, P::NotConnected, "2211",
          {Us(7), Us(300), Ms(8000), Ms(64000)}, KB(16), Sectors::Uniform),
    // AMD Am29F040B datasheet 21445: 8 s chip erase typical, 64 s maximum, A11-A18 don't care
    Jedec("AM29F040", 0x01, 0xA4, KB(512), kA0toA10, P::A18, P::A17, "1111", {Us(7), Us(300), Ms(8000), Ms(64000)},
          KB(64), Sectors::Uniform),
    // AMIC A29040A series datasheet: A11-A18 don't care in command cycles
    Jedec("A29040A", 0x37, 0x86, KB(512), kA0toA10, P::A18, P::A17, "1111", {Us(8), Us(300), Ms(8000), Ms(64000)},
          KB(64), Sectors::Uniform),
    // Fujitsu MBM29F040A datasheet
    Jedec("F29F040A", 0x04, 0xA4, KB(512), kA0toA10, P::A18, P::A17, "1111", {Us(8), Us(300), Ms(8000), Ms(64000)},
          KB(64), Sectors::Uniform),

    // EON EN29F002T/B datasheet: continuation code 7F before the codes
    Jedec("EN29F002(N)T", 0x1C, 0x92, KB(256), kA0toA10, P::ResetIn, P::A17, "1311",
          {Us(7), Us(300), Ms(3500), Ms(30000)}, KB(64), Sectors::TopBoot, true),
    Jedec("EN29F002(N)B", 0x1C, 0x97, KB(256), kA0toA10, P::ResetIn, P::A17, "1311",
          {Us(7), Us(300), Ms(3500), Ms(30000)}, KB(64), Sectors::BottomBoot, true),
    // EON EN29F040 datasheet
    Jedec("EN29F040", 0x1C, 0x04, KB(512), kA0toA10, P::A18, P::A17, "1111", {Us(7), Us(300), Ms(3500), Ms(30000)},
          KB(64), Sectors::Uniform, true),

    // TI TMS29F040 datasheet: second source of the Am29F040
    Jedec("TMS29F040", 0x01, 0xA4, KB(512), kA0toA14, P::A18, P::A17, "1111", {Us(14), Us(300), Ms(8000), Ms(64000)},
          KB(64), Sectors::Uniform),
    // Winbond W49F002U datasheet: 35 us byte program, 100 ms chip erase
    Jedec("W49F002U", 0xDA, 0x0B, KB(256), kA0toA14, P::ResetIn, P::A17, "1311", {Us(35), Us(50), Ms(100), Ms(1000)},
          KB(64), Sectors::TopBoot),
    // AMD Am29F010B datasheet 22336: A11-A16 don't care in command cycles
    Jedec("AM29F010B", 0x01, 0x20, KB(128), kA0toA10, P::NotConnected, P::NotConnected, "2211",
          {Us(7), Us(300), Ms(8000), Ms(64000)}, KB(16), Sectors::Uniform),
    // AMD Am29F002/Am29F002N datasheet 21527: RESET# at pin 1 (not on the N types)
    Jedec("AM29F002(N)T", 0x01, 0xB0, KB(256), kA0toA10, P::ResetIn, P::A17, "1311", kAmd002, KB(64), Sectors::TopBoot),
    Jedec("AM29F002(N)B", 0x01, 0x34, KB(256), kA0toA10, P::ResetIn, P::A17, "1311", kAmd002, KB(64),
          Sectors::BottomBoot),
    // Atmel AT49F002(N)/(N)T datasheet: 50 us byte program, 10 s chip erase
    Jedec("AT49F002(N)", 0x1F, 0x07, KB(256), kA0toA14, P::ResetIn, P::A17, "1311",
          {Us(50), Us(100), Ms(10000), Ms(20000)}, KB(64), Sectors::BottomBoot),
    Jedec("AT49F002(N)T", 0x1F, 0x08, KB(256), kA0toA14, P::ResetIn, P::A17, "1311",
          {Us(50), Us(100), Ms(10000), Ms(20000)}, KB(64), Sectors::TopBoot),
    // ST M29F040 datasheet
    Jedec("M29F040", 0x20, 0xE2, KB(512), kA0toA14, P::A18, P::A17, "1111", {Us(10), Us(200), Ms(5000), Ms(30000)},
          KB(64), Sectors::Uniform),
    // SST SST39SF010A/020A/040A datasheet: 14 us byte program, 70 ms chip erase, 4 KB sectors
    Jedec("SST39SF010A", 0xBF, 0xB5, KB(128), kA0toA14, P::NotConnected, P::NotConnected, "2211",
          {Us(14), Us(20), Ms(70), Ms(100)}, KB(4), Sectors::Uniform),
    Jedec("SST39SF020A", 0xBF, 0xB6, KB(256), kA0toA14, P::NotConnected, P::A17, "1211",
          {Us(14), Us(20), Ms(70), Ms(100)}, KB(4), Sectors::Uniform),
    Jedec("SST39SF040A", 0xBF, 0xB7, KB(512), kA0toA14, P::A18, P::A17, "1111", {Us(14), Us(20), Ms(70), Ms(100)},
          KB(4), Sectors::Uniform),

    // Atmel AT29C512 and AT29C010A datasheets: 150 us byte-load window, 10 ms page write;
    // software data protection always on, no sequence switches it off
    PageWrite("AT29C512", 0x1F, 0x5D, KB(64), P::NotConnected, "2211", {Ms(10), Ms(10), Ms(20), Ms(20)}, Us(150),
              Protection::AlwaysOn, Unloaded::Indeterminate, kBy90),
    PageWrite("AT29C010A", 0x1F, 0xD5, KB(128), P::NotConnected, "2211", {Ms(10), Ms(10), Ms(20), Ms(20)}, Us(150),
              Protection::AlwaysOn, Unloaded::Indeterminate, kBy90),

    // SST SST29EE010/020 datasheet S71061: 5 ms page write, 200 us byte-load window; shipped
    // with software data protection off; ID entry by AA/55/90 or AA/55/80/AA/55/60
    PageWrite("ST29EE010", 0xBF, 0x07, KB(128), P::NotConnected, "1111", {Ms(5), Ms(10), Ms(20), Ms(20)}, Us(200),
              Protection::FactoryOff, Unloaded::Erased, kBy90And60),
    PageWrite("ST29EE020", 0xBF, 0x10, KB(256), P::A17, "1211", {Ms(5), Ms(10), Ms(20), Ms(20)}, Us(200),
              Protection::FactoryOff, Unloaded::Erased, kBy90And60),
    // Winbond W29EE011 datasheet A12: 10 ms page write, 50 ms chip erase, 200 us byte-load window;
    // "optional software-protected data write": shipped unprotected; ID entry by the six bytes only
    PageWrite("W29EE011 oder AE29F1008", 0xDA, 0xC1, KB(128), P::NotConnected, "1111", {Ms(10), Ms(10), Ms(50), Ms(50)},
              Us(200), Protection::FactoryOff, Unloaded::Erased, kBy60),
    // Winbond W29C020 datasheet: "software-protected data write" (shipped protected, unlike the
    // EE parts' optional one), off by the six-byte sequence; the 3-byte JEDEC ID entry as well
    PageWrite("W29C020 oder AE29F2008", 0xDA, 0x45, KB(256), P::A17, "1211", {Ms(10), Ms(10), Ms(50), Ms(50)}, Us(200),
              Protection::FactoryOn, Unloaded::Erased, kBy90And60),
    // Winbond W29EE512 datasheet A5: "optional software-protected data write": shipped unprotected;
    // supports both the 3-byte JEDEC ID entry and the original 6-byte one
    PageWrite("W29EE512P", 0xDA, 0xC8, KB(64), P::NotConnected, "2211", {Ms(10), Ms(10), Ms(50), Ms(50)}, Us(200),
              Protection::FactoryOff, Unloaded::Erased, kBy90And60),
};

const size_t kFlashPartCount = sizeof(kFlashParts) / sizeof(kFlashParts[0]);

const FlashPartAlias kFlashPartAliases[] = {{"SST29EE010", "ST29EE010"}};

const FlashPart* FindFlashPartRow(const char* name)
{
    for (const FlashPartAlias& alias : kFlashPartAliases) {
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
