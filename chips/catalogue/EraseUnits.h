#pragma once

#include "chips/catalogue/FlashInfo.h"

#include <cstdint>
#include <vector>

// One part of the chip that its family erases on its own: a sector or block,
// a page of a page-write chip, or the whole chip.
struct EraseUnit {
    uint32_t first = 0;
    uint32_t bytes = 0;
    bool boot = false; // the boot block or boot sector
};

// The chip's erase units in address order, from its row's erase layout.
std::vector<EraseUnit> EraseUnitsOf(const FlashInfo& info);

// The unit that holds address (address inside the chip).
EraseUnit EraseUnitAt(const FlashInfo& info, uint32_t address);
