#pragma once

#include "hardware/Pio.h"

struct FlashInfo;

// Draws the jumper setting the chip type needs for the board revision, warns
// when JP3 puts 12 V on the sockets and names a 5 V chip found in the other
// socket, then waits for Enter. False, before the prompt, when the check of
// the other socket changed a page there that could not be put back.
bool ShowJumpers(const BoardAccess& board, const FlashInfo& info);
