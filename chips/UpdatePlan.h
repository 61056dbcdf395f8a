#pragma once

#include "chips/EraseMap.h"
#include "chips/catalogue/EraseUnits.h"
#include "hardware/Pio.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class FlashModule;
struct FlashInfo;

// What an update does with one erase unit: leave it, program it only, or
// erase (page-write chips: load) and write it anew; the states of the erase
// map.
struct PlannedUnit {
    EraseUnit unit; // unit.boot marks the boot block or boot sector
    UnitState state = UnitState::Unchanged;
};

// The units a range touches, what the chip holds in them and what they are
// to hold: the chip's own bytes outside the range, the file's inside.
struct UpdatePlan {
    uint32_t base = 0;         // first address of the first unit
    std::vector<uint8_t> have; // chip bytes from base over every unit
    std::vector<uint8_t> want; // the same with the file's bytes in the range
    std::vector<PlannedUnit> units;

    size_t Count(UnitState state) const;
    // The state of the boot unit, Unchanged where the range leaves it out.
    UnitState BootState() const;
    const uint8_t* Want(const EraseUnit& unit) const { return want.data() + (unit.first - base); }
    const uint8_t* Have(const EraseUnit& unit) const { return have.data() + (unit.first - base); }
};

// Reads the units that [start, start + image size) touches and sorts each
// into its state; the chip is only read.
UpdatePlan PlanUpdate(FlashModule& module, const BoardAccess& board, const FlashInfo& info,
                      const std::vector<uint8_t>& image, uint32_t start);
