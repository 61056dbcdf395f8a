#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A small map of the chip, one cell per erase unit, for a plan of what a write
// changes and for what it did.

enum class UnitState {
    Unchanged,    // the unit's contents stay as they are
    ProgramOnly,  // bits only go from 1 to 0: programmed without an erase
    EraseRewrite, // erased and written anew
    Failed,       // the result: erasing or writing the unit failed
};

struct EraseUnitCell {
    uint32_t address; // first byte of the unit
    UnitState state;
    bool bootBlock;
};

// The map under a title ("Plan", "Ergebnis"): rows of cells, each row led by
// the address of its first unit, the boot block marked beneath, then a legend
// with the count of each state. No line reaches the terminal's last column.
std::string EraseMapText(const char* title, const std::vector<EraseUnitCell>& units, int columns);
