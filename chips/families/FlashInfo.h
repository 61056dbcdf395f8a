#pragma once

#include "support/TqList.h"

#include <cstdint>

// One chip type a driver knows: its ID as read in ID mode, its capacity and
// the jumper setting it needs.
struct FlashInfo {
    uint16_t id = 0;   // device code * 256 + maker code
    uint16_t size = 0; // Kbit, i.e. units of 128 bytes
    const char* vendor = "";
    const char* name = "";
    const char* jumpers = ""; // JP1 to JP4: '1' pins 1-2, '2' open, '3' pins 2-3
    TqList<const char> remarks;
};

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
