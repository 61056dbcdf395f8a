#pragma once

#include "hardware/Pio.h"

#include <cstdint>

class Flash3Args;
class FlashModule;
struct FlashInfo;

// The part of the chip the user named with -adr and -len (0: to the end);
// named tells whether either was given.
struct FlashRange {
    uint32_t start;
    uint32_t length;
    bool named;
};

// Runs the one flash action of this run on the detected chip; false when it
// reported a failure.
bool RunFlashAction(const Flash3Args& args, const BoardAccess& board, FlashModule& module, const FlashInfo& info,
                    const FlashRange& range);
