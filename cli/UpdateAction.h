#pragma once

#include "cli/Actions.h"

// Writes only what differs between the file and the chip in the range:
// units that are equal stay untouched, units that need bits only cleared are
// programmed, the others erased and written again with the chip's own bytes
// outside the range. Asks for Enter only when there is something to write.
bool UpdateAction(const char* file, const BoardAccess& board, FlashModule& module, const FlashInfo& info,
                  const FlashRange& range);
