#pragma once

#include <cstdint>

// A chip named by its electronic signature. Tables end with a row whose id is 0.
struct EpromInfo {
    uint16_t id;   // maker code in the low byte, device code in the high byte
    uint16_t size; // Kbit
    const char* vendor;
    const char* name;
};

inline constexpr EpromInfo HardIdFlashTable[] = {
    {0x07BF, 1024, "SST", "SST29EE010"},
    {0, 0, nullptr, nullptr},
};

inline constexpr EpromInfo EpromTable[] = {
    {0x0401, 256, "AMD", "AM27256"},
    {0x1001, 256, "AMD", "AM27C256"},
    {0x8901, 128, "AMD", "27128A"},
    {0x1601, 128, "AMD", "27C128"},
    {0x8C15, 256, "S", "27C256"},
    {0x0420, 256, "ST", "M27256"},
    {0x3D20, 512, "ST", "M27C512"},
    {0x8920, 128, "ST", "M27128A"},
    {0x8D20, 256, "ST", "M27C256B"},
    {0x0497, 256, "TMS", "27C256"},
    {0x8397, 128, "TMS", "27C128"},
    {0x8597, 512, "TMS", "27C512"},
    {0xD697, 1024, "TMS", "27PC010"},
    {0xC28F, 64, "NMC", "27C64"},
    {0xC48F, 256, "NMC", "!27C256Q oder !27C128Q"},
    {0x858F, 512, "NMC", "27C512Q"},
    {0x868F, 1024, "NMC", "27C010V"},
    {0x0820, 64, "ST", "M2764AFI"},
    {0x4220, 8192, "ST", "M27C801"},
    {0x051E, 1024, "Atmel", "AT27C010"},
    {0x8A1E, 8192, "Atmel", "AT27C080"},
    {0x8329, 128, "Taiwan Microchip", "27C128"},
    {0x8989, 128, "Intel", "27128A"},
    {0x8C89, 128, "Intel", "D27C256"},
    {0x1598, 512, "Toshiba", "TMM27512"},
    {0, 0, nullptr, nullptr},
};
