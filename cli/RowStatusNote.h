#pragma once

#include "chips/catalogue/FlashInfo.h"

// After identification: when no datasheet at hand confirms all facts of the
// found chip's row, a note on standard error names the unconfirmed ones and
// asks the user to report how reading, writing and erasing went. lineOpen:
// standard output's last line has no line end yet, so the note starts a new one.
void NoteUnconfirmedRow(const FlashInfo& info, bool lineOpen);
