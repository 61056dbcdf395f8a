#pragma once

#include "platform/MakerCodes.h"

#include <cstdint>

// The ID of a signature: device code in the high byte, maker code in the low.
constexpr uint16_t EpromId(uint8_t maker, uint8_t device) { return static_cast<uint16_t>(device << 8 | maker); }

// A chip named by its electronic signature. Tables end with a row whose id is 0.
struct EpromInfo {
    uint16_t id;   // maker code in the low byte, device code in the high byte
    uint16_t size; // Kbit
    const char* vendor;
    const char* name;
};

inline constexpr EpromInfo HardIdFlashTable[] = {
    {EpromId(kMakerSst, 0x07), 1024, "SST", "SST29EE010"},
    {0, 0, nullptr, nullptr},
};

inline constexpr EpromInfo EpromTable[] = {
    {EpromId(kMakerAmd, 0x04), 256, "AMD", "AM27256"},
    {EpromId(kMakerAmd, 0x10), 256, "AMD", "AM27C256"},
    {EpromId(kMakerAmd, 0x89), 128, "AMD", "27128A"},
    {EpromId(kMakerAmd, 0x16), 128, "AMD", "27C128"},
    {EpromId(kMakerPhilips, 0x8C), 256, "S", "27C256"},
    {EpromId(kMakerSt, 0x04), 256, "ST", "M27256"},
    {EpromId(kMakerSt, 0x3D), 512, "ST", "M27C512"},
    {EpromId(kMakerSt, 0x89), 128, "ST", "M27128A"},
    {EpromId(kMakerSt, 0x8D), 256, "ST", "M27C256B"},
    {EpromId(kMakerTi, 0x04), 256, "TMS", "27C256"},
    {EpromId(kMakerTi, 0x83), 128, "TMS", "27C128"},
    {EpromId(kMakerTi, 0x85), 512, "TMS", "27C512"},
    {EpromId(kMakerTi, 0xD6), 1024, "TMS", "27PC010"},
    {EpromId(kMakerNational, 0xC2), 64, "NMC", "27C64"},
    {EpromId(kMakerNational, 0xC4), 256, "NMC", "!27C256Q oder !27C128Q"},
    {EpromId(kMakerNational, 0x85), 512, "NMC", "27C512Q"},
    {EpromId(kMakerNational, 0x86), 1024, "NMC", "27C010V"},
    {EpromId(kMakerSt, 0x08), 64, "ST", "M2764AFI"},
    {EpromId(kMakerSt, 0x42), 8192, "ST", "M27C801"},
    {EpromId(kMakerAtmelEprom, 0x05), 1024, "Atmel", "AT27C010"},
    {EpromId(kMakerAtmelEprom, 0x8A), 8192, "Atmel", "AT27C080"},
    {EpromId(kMakerMicrochip, 0x83), 128, "Taiwan Microchip", "27C128"},
    {EpromId(kMakerIntel, 0x89), 128, "Intel", "27128A"},
    {EpromId(kMakerIntel, 0x8C), 128, "Intel", "D27C256"},
    {EpromId(kMakerToshiba, 0x15), 512, "Toshiba", "TMM27512"},
    {0, 0, nullptr, nullptr},
};
