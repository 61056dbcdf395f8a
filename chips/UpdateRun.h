#pragma once

#include "chips/UpdatePlan.h"

#include <cstddef>
#include <cstdint>

// How the units of a chip are called in messages: "Sektor", "Block", "Seite"
// or "Chip", the plural, and the plural after "von".
struct UnitWords {
    const char* one;
    const char* many;   // "4 Blöcke"
    const char* ofMany; // "1 von 4 Blöcken"
};
UnitWords UnitWordsOf(const FlashInfo& info);

// "Sektor 0x01000-0x01fff ist vielleicht gelöscht oder halb geschrieben ...":
// the unit a failure or an interruption may have left open, and how to
// complete it.
void DescribeLeftOpen(char* text, size_t size, const FlashInfo& info, const EraseUnit& unit);

// What an update run did; on failure the unit that failed and why.
struct UpdateOutcome {
    size_t erased = 0;     // units erased (or loaded) and written again
    size_t programmed = 0; // units only programmed
    uint32_t programmedBytes = 0;
    EraseUnit failed;
    const char* error = "";
};

// Writes every unit the plan changes, each compared with what it should hold
// right after; stops at the first unit that fails. While a unit is being
// changed, an interrupting signal names it before the process ends.
bool RunUpdatePlan(FlashModule& module, const BoardAccess& board, const FlashInfo& info, const UpdatePlan& plan,
                   UpdateOutcome& outcome);
