#pragma once

#include "chips/FlashModule.h"
#include "hardware/Pio.h"

#include <cstdint>

// Effects of a wrong jumper that the program can see on the chip itself.

// With JP4 on pins 2-3 (the EPROM signature set-up) every read with A14 and
// A15 high returns the chip's maker or device code. False, with a message
// naming JP4, when a page there reads nothing else.
bool SignatureSetUpOff(const BoardAccess& board, FlashModule& module, const FlashInfo& info);

// A17 reaches the chip through JP1, A18 through JP2; a wrong jumper makes a
// write land at the address without that line. The first page written with
// such a line set is watched: the cells it would land in are read before and
// compared after, so that at most one page goes to the wrong place.
class AliasWatch {
public:
    // Before a page is programmed at address.
    void Before(const BoardAccess& board, FlashModule& module, const FlashInfo& info, uint32_t address);
    // After it: false, with a message naming the jumper, when the cells it
    // would land in changed.
    bool After(const BoardAccess& board, FlashModule& module);

private:
    struct Line {
        uint32_t bit;
        int jumper;
        bool checked;
    };
    Line lines[2] = {{0x20000, 1, false}, {0x40000, 2, false}};
    const Line* watched = nullptr;
    uint32_t page = 0;
    uint32_t count = 0;
    uint8_t cells[kWritePageBytes] = {};
};
