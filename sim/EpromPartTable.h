#pragma once

#include "platform/MakerCodes.h"
#include "sim/PartAlias.h"

#include <cstdint>

namespace sim {

// One UV EPROM as its datasheet gives its electronic signature and size.
struct EpromPart {
    uint8_t maker;
    uint8_t device;
    uint32_t bytes;
    const char* vendor;
    const char* name;
};

// The board-file name is the part's name, or "vendor name" where several rows share it.
inline constexpr EpromPart kEpromParts[] = {
    {kMakerAmd, 0x04, 32768, "AMD", "AM27256"},                   // AMD Am27256 datasheet
    {kMakerAmd, 0x10, 32768, "AMD", "AM27C256"},                  // AMD Am27C256 datasheet
    {kMakerAmd, 0x89, 16384, "AMD", "27128A"},                    // AMD Am27128A datasheet
    {kMakerAmd, 0x16, 16384, "AMD", "27C128"},                    // AMD Am27C128 datasheet
    {kMakerPhilips, 0x8C, 32768, "S", "27C256"},                  // Philips (Signetics) 27C256 datasheet
    {kMakerSt, 0x04, 32768, "ST", "M27256"},                      // ST M27256 datasheet
    {kMakerSt, 0x3D, 65536, "ST", "M27C512"},                     // ST M27C512 datasheet
    {kMakerSt, 0x89, 16384, "ST", "M27128A"},                     // ST M27128A datasheet
    {kMakerSt, 0x8D, 32768, "ST", "M27C256B"},                    // ST M27C256B datasheet
    {kMakerTi, 0x04, 32768, "TMS", "27C256"},                     // TI TMS27C256 datasheet
    {kMakerTi, 0x83, 16384, "TMS", "27C128"},                     // TI TMS27C128 datasheet
    {kMakerTi, 0x85, 65536, "TMS", "27C512"},                     // TI TMS27C512 datasheet
    {kMakerTi, 0xD6, 131072, "TMS", "27PC010"},                   // TI TMS27C010/TMS27PC010 datasheet: 1 Mbit
    {kMakerNational, 0xC2, 8192, "NMC", "27C64"},                 // National NMC27C64 datasheet: 64 Kbit
    {kMakerNational, 0xC4, 32768, "NMC", "NMC27C256Q"},           // National NMC27C256Q datasheet
    {kMakerNational, 0x85, 65536, "NMC", "27C512Q"},              // National NMC27C512Q datasheet
    {kMakerNational, 0x86, 131072, "NMC", "27C010V"},             // National NMC27C010 datasheet
    {kMakerSt, 0x08, 8192, "ST", "M2764AFI"},                     // ST M2764A datasheet
    {kMakerSt, 0x42, 1048576, "ST", "M27C801"},                   // ST M27C801 datasheet
    {kMakerAtmelEprom, 0x05, 131072, "Atmel", "AT27C010"},        // Atmel AT27C010 datasheet
    {kMakerAtmelEprom, 0x8A, 1048576, "Atmel", "AT27C080"},       // Atmel AT27C080 datasheet
    {kMakerMicrochip, 0x83, 16384, "Taiwan Microchip", "27C128"}, // 27C128 datasheet
    {kMakerIntel, 0x89, 16384, "Intel", "27128A"},                // Intel 27128A datasheet
    {kMakerIntel, 0x8C, 32768, "Intel", "D27C256"},               // Intel 27C256 datasheet
    {kMakerToshiba, 0x15, 65536, "Toshiba", "TMM27512"},          // Toshiba TMM27512 datasheet
};

// Board-file names that the program's EPROM list uses for a part.
inline constexpr PartAlias kEpromPartAliases[] = {
    {"!27C256Q oder !27C128Q", "NMC27C256Q"},
};

} // namespace sim
