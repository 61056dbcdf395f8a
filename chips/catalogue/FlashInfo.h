#pragma once

#include "support/TqList.h"

#include <cstdint>

// Where the 5 V command sets send their unlock cycles: 0x5555/0x2AAA, or
// 0x555/0x2AA for chips that compare only A0-A11 in command cycles, which
// 0x2AAA reaches as 0xAAA.
enum class UnlockStyle : uint8_t { Jedec15Bit, Short11Bit };

// One chip type a driver knows: its ID as read in ID mode, its capacity, the
// jumper setting it needs, and how its family has to drive it.
struct FlashInfo {
    uint16_t id = 0;   // device code * 256 + maker code
    uint16_t size = 0; // Kbit, i.e. units of 128 bytes
    const char* vendor = "";
    const char* name = "";
    const char* jumpers = ""; // JP1 to JP4: '1' pins 1-2, '2' open, '3' pins 2-3
    TqList<const char> remarks;
    UnlockStyle unlock = UnlockStyle::Jedec15Bit;
    uint16_t pageBytes = 0; // page-write chips: bytes of one page load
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
