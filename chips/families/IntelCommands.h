#pragma once

#include "hardware/Pio.h"

// Identify command of the 12 V Intel families: address 0 with A17 set, then
// 0x90, so the codes come from 0x20000 and 0x20001.
void EnterIntelIdMode(const BoardAccess& board);
