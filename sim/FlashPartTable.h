#pragma once

#include "sim/FlashOperation.h"

#include <cstddef>
#include <cstdint>

namespace sim {

// The command set a flash part obeys; each has its own chip model.
enum class CommandSet : uint8_t { Jedec, BootBlock, Bulk28F, PageWrite };

// What a part has at socket pins 1 and 30.
enum class PinUse : uint8_t { NotConnected, A17, A18, ResetIn, Vpp, PowerDown };

// How a JEDEC part divides its array for sector erase: equal sectors, or the
// 16/8/8/32 KB boot sectors at the top or bottom with 64 KB main sectors.
enum class Sectors : uint8_t { Uniform, TopBoot, BottomBoot };

// Software data protection of a page-write part as it leaves the factory.
enum class Protection : uint8_t { AlwaysOn, FactoryOff };

// What a page write leaves in the bytes of the page that were not loaded.
enum class Unloaded : uint8_t { Erased, Indeterminate };

// One flash part as its datasheet describes it.
struct FlashPart {
    const char* name; // as the board file names it
    uint8_t maker;
    uint8_t device;
    uint32_t bytes;
    CommandSet commands;
    uint16_t commandLines; // address lines compared with 5555 and 2AAA
    PinUse pin1;
    PinUse pin30;
    const char* jumpers; // JP1 to JP4 the part needs on the board
    Nanos programTypical; // byte (JEDEC, 28F) or page (page-write)
    Nanos programMax;
    Nanos eraseTypical; // whole chip; boot-block parts: the main block
    Nanos eraseMax;     // whole chip; boot-block parts: typical time of a boot or parameter block
    // JEDEC parts
    uint32_t sectorBytes; // Uniform: every sector; boot maps: the main sectors
    Sectors sectors;      // also where a boot-block part has its boot block
    bool eonIdLayout; // continuation code 7F at 0 and 1, codes at 100 and 101
    // Page-write parts
    Nanos loadWindow; // longest pause between two load cycles
    Protection protection;
    Unloaded unloaded;
    bool idBy90; // AA/55/90 enters the ID mode
    bool idBy60; // AA/55/80/AA/55/60 enters the ID mode
};

extern const FlashPart kFlashParts[];
extern const size_t kFlashPartCount;

// Another name under which the board file accepts a part.
struct FlashPartAlias {
    const char* alias;
    const char* name;
};
extern const FlashPartAlias kFlashPartAliases[1];

// The part of that name, or another name of it; nullptr if there is none.
const FlashPart* FindFlashPartRow(const char* name);

} // namespace sim
