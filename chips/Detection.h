#pragma once

#include "chips/FlashDetect.h"
#include "hardware/Pio.h"
#include "support/TqList.h"

// Lets every registered driver read the ID, in registry order; each driver
// that knows it appends a hit. What the probes changed on a page-write chip is
// loaded back afterwards. True when every driver read 0xFFFF.
bool DetectAll(const BoardAccess& board, TqDList<FlashDetect>& hits);

// Trace line of one hit: "found(driver):id: name vendor".
void TraceHit(const FlashDetect& hit);

// The detection pass: traces every hit and prints the chosen one (no line
// end), the hit with the most remarks, the first on a tie. Null, after the
// message for an unknown chip, when no driver knows the ID; when every driver
// read 0xFFFF a second line asks about the chip and the socket.
const FlashDetect* DetectChip(const BoardAccess& board, TqDList<FlashDetect>& hits);

// Every chip type of every driver, in registry order.
void PrintChipList();
