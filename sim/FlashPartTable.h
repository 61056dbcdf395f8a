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

// Software data protection of a page-write part: always on (no disable
// sequence), or on or off as the part leaves the factory, switched on by
// AA/55/A0 and off by AA/55/80/AA/55/20.
enum class Protection : uint8_t { AlwaysOn, FactoryOn, FactoryOff };

// What a page write leaves in the bytes of the page that were not loaded.
enum class Unloaded : uint8_t { Erased, Indeterminate };

// One flash part as its datasheet describes it.
struct FlashPart {
    const char* name = ""; // as the board file names it
    uint8_t maker = 0;
    uint8_t device = 0;
    uint32_t bytes = 0;
    CommandSet commands = CommandSet::Jedec;
    uint16_t commandLines = 0; // address lines compared with the unlock addresses
    PinUse pin1 = PinUse::NotConnected;
    PinUse pin30 = PinUse::NotConnected;
    const char* jumpers = ""; // JP1 to JP4 the part needs on the board
    Nanos programTypical = 0; // byte (JEDEC, 28F) or page (page-write)
    Nanos programMax = 0;
    Nanos eraseTypical = 0; // whole chip; boot-block parts: the main block
    Nanos eraseMax = 0;
    Nanos smallBlockErase = 0; // boot-block parts: a boot or parameter block
    // JEDEC parts
    uint32_t sectorBytes = 0;           // Uniform: every sector; boot maps: the main sectors
    Sectors sectors = Sectors::Uniform; // also where a boot-block part has its boot block
    bool eonIdLayout = false;           // continuation code 7F at 0 and 1, codes at 100 and 101
    // Page-write parts
    uint32_t pageBytes = 0;
    Nanos loadWindow = 0; // longest pause between two load cycles
    Protection protection = Protection::AlwaysOn;
    Unloaded unloaded = Unloaded::Erased;
    bool idBy90 = false; // AA/55/90 enters the ID mode
    bool idBy60 = false; // AA/55/80/AA/55/60 enters the ID mode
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
