#pragma once

#include "sim/FlashOperation.h"
#include "sim/PartAlias.h"

#include <cstddef>
#include <cstdint>

namespace sim {

// The command set a flash part obeys; each has its own chip model.
enum class CommandSet : uint8_t { Jedec, BootBlock, Bulk28F, PageWrite };

// How a JEDEC part divides its array for sector erase: equal sectors, boot
// sectors at the top or bottom before equal main sectors, or none at all (a
// chip erase only).
enum class Sectors : uint8_t { Uniform, TopBoot, BottomBoot, None };

// Ends of the boot sectors, counted from the boot end of the array, ending
// with 0: 16, 8, 8 and 32 KB before 64 KB main sectors, and 16, 8, 8 and 96 KB
// before 128 KB ones.
extern const uint32_t kBootEnds16_8_8_32[];
extern const uint32_t kBootEnds16_8_8_96[];

// The sector-erase time-out: further sectors may be added this long after the
// last sector command (DQ3 reads 0 meanwhile); then the erase begins.
constexpr Nanos kSectorEraseWindow = 50 * 1000;

// Status bits a JEDEC part shows besides DQ7 data polling and DQ6 toggle:
// DQ5 once the maximum time is exceeded (a 0-to-1 program never ends), DQ3
// once an erase has begun, DQ2 toggling during an erase. A part without DQ5
// ends every program within its maximum time, keeping the bits it could clear.
constexpr uint8_t kStatusTimeLimit = 0x20;   // DQ5
constexpr uint8_t kStatusEraseTimer = 0x08;  // DQ3
constexpr uint8_t kStatusEraseToggle = 0x04; // DQ2

// Where a JEDEC part answers its codes in ID mode: at 0 and 1; or behind the
// continuation code 7F at 0 and 1 with the codes at 100 and 101; or with 7F at
// 0 only, the device code at 1 and the codes again at 100 and 101.
enum class IdLayout : uint8_t { Plain, Continuation, MakerContinuation };

// Software data protection of a page-write part: always on (no disable
// sequence), or on or off as the part leaves the factory, switched on by
// AA/55/A0 and off by AA/55/80/AA/55/20.
enum class Protection : uint8_t { AlwaysOn, FactoryOn, FactoryOff };

// What a plain write does to a page-write part while its protection is on:
// nothing, or it runs the write timer without storing, reads polling meanwhile.
enum class ProtectedWrite : uint8_t { Ignored, TimedDummy };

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
    Nanos programTypical = 0; // byte (JEDEC, 28F) or page (page-write)
    Nanos programMax = 0;
    Nanos eraseTypical = 0; // whole chip; boot-block parts: the main block
    Nanos eraseMax = 0;
    Nanos smallBlockErase = 0; // boot-block parts: a boot or parameter block
    // JEDEC parts
    uint32_t sectorBytes = 0;                      // Uniform: every sector; boot maps: the main sectors
    Sectors sectors = Sectors::Uniform;            // also where a boot-block part has its boot block
    const uint32_t* bootEnds = kBootEnds16_8_8_32; // boot maps
    uint8_t sectorCommand = 0x30;                  // the last cycle of a sector erase
    Nanos sectorEraseTypical = 0;                  // one sector, whatever its size
    Nanos sectorEraseMax = 0;
    uint8_t statusBits = 0; // kStatus... bits the part shows
    IdLayout idLayout = IdLayout::Plain;
    // ID mode answers the boot-block lockout state at A1 (A0 low): FE, the
    // lockout off as the part leaves the factory; other parts answer as before
    bool bootLockout = false;
    // Page-write parts
    uint32_t pageBytes = 0;
    Nanos loadWindow = 0; // longest pause between two load cycles
    Protection protection = Protection::AlwaysOn;
    ProtectedWrite protectedWrite = ProtectedWrite::Ignored;
    Unloaded unloaded = Unloaded::Erased;
    bool idBy90 = false; // AA/55/90 enters the ID mode
    bool idBy60 = false; // AA/55/80/AA/55/60 enters the ID mode
};

extern const FlashPart kFlashParts[];
extern const size_t kFlashPartCount;

extern const PartAlias kFlashPartAliases[];
extern const size_t kFlashPartAliasCount;

// The part of that name, or another name of it; nullptr if there is none.
const FlashPart* FindFlashPartRow(const char* name);

} // namespace sim
