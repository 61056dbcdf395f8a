#pragma once

#include "chips/catalogue/RowStatus.h"
#include "support/TqList.h"

#include <cstdint>

// Where the 5 V command sets send their unlock cycles: 0x5555/0x2AAA, or
// 0x555/0x2AA for chips that compare only A0-A11 in command cycles, which
// 0x2AAA reaches as 0xAAA.
enum class UnlockStyle : uint8_t { Jedec15Bit, Short11Bit };

// The chip-family drivers, in registration order.
enum class Family : uint8_t { I28F001, I28Fxxx, Amd, Eon, Tms29, At, Sst };

// How a chip erases: only as a whole; in equal sectors; in main sectors with
// smaller boot sectors at the top or the bottom; or page by page, each page
// erased by the load that rewrites it.
enum class EraseKind : uint8_t { WholeChip, Uniform, BootTop, BootBottom, Page };

// The smallest parts of a chip its family can erase, from the datasheet.
struct EraseLayout {
    EraseKind kind = EraseKind::WholeChip;
    uint32_t bytes = 0; // Uniform: each sector; boot maps: each main sector; Page: the page
    // Boot maps: the sizes of the sectors from the boot end of the chip
    // inward, ending with 0; the first is the boot sector.
    const uint32_t* boot = nullptr;
    uint8_t command = 0x30; // JEDEC sector erase: the last cycle's command
};

constexpr EraseLayout WholeChipOnly() { return EraseLayout{}; }
constexpr EraseLayout Sectors(uint32_t bytes, uint8_t command = 0x30)
{
    return EraseLayout{EraseKind::Uniform, bytes, nullptr, command};
}
constexpr EraseLayout BootTop(uint32_t mainBytes, const uint32_t* boot)
{
    return EraseLayout{EraseKind::BootTop, mainBytes, boot, 0x30};
}
constexpr EraseLayout BootBottom(uint32_t mainBytes, const uint32_t* boot)
{
    return EraseLayout{EraseKind::BootBottom, mainBytes, boot, 0x30};
}
constexpr EraseLayout Page(uint32_t bytes) { return EraseLayout{EraseKind::Page, bytes, nullptr, 0x30}; }

// One row of the chip catalogue: the driver that programs the type and the
// facts its family needs to drive it.
struct CatalogueRow {
    Family driver = Family::I28F001;
    uint16_t id = 0;   // device code * 256 + maker code
    uint16_t size = 0; // Kbit, i.e. units of 128 bytes
    const char* vendor = "";
    const char* name = "";
    const char* jumpers = ""; // JP1 to JP4: '1' pins 1-2, '2' open, '3' pins 2-3
    EraseLayout erase;
    FactSet confirmed = 0; // what a datasheet at hand confirms; the rest is from peers' tables
    UnlockStyle unlock = UnlockStyle::Jedec15Bit;
    // Added to every program address: the boot-block chips take their
    // commands with A17 high.
    uint32_t programOffset = 0;
};

// One chip type a driver knows: its catalogue row and the remarks that
// detection traces.
struct FlashInfo : CatalogueRow {
    TqList<const char> remarks;
};

// How one jumper is to be set; the characters are those of FlashInfo::jumpers.
enum class JumperSetting : char { Unknown = '\0', Pins1To2 = '1', Open = '2', Pins2To3 = '3' };

constexpr int kJumperCount = 4; // JP1 to JP4

// The setting of jumper JPnumber (1 to 4) for the chip type; Unknown when the
// jumper text ends before it or holds another character there.
inline JumperSetting Jumper(const FlashInfo& info, int number)
{
    for (int i = 0; i < number - 1; ++i)
        if (info.jumpers[i] == '\0')
            return JumperSetting::Unknown;
    char code = info.jumpers[number - 1];
    return code >= '1' && code <= '3' ? static_cast<JumperSetting>(code) : JumperSetting::Unknown;
}

// JP3 on pins 2-3 switches 12 V onto the sockets.
inline bool Needs12V(const FlashInfo& info) { return Jumper(info, 3) == JumperSetting::Pins2To3; }

// Byte count of the chip.
inline uint32_t ChipBytes(const FlashInfo& info) { return static_cast<uint32_t>(info.size) * 128; }

// How many of count bytes from address on lie inside the chip; a block
// write programs only those, so that no address wraps round to the start.
inline uint32_t BytesInChip(const FlashInfo& info, uint32_t address, uint32_t count)
{
    uint32_t bytes = ChipBytes(info);
    if (address >= bytes)
        return 0;
    return bytes - address < count ? bytes - address : count;
}
