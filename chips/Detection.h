#pragma once

#include "chips/FlashDetect.h"
#include "hardware/Pio.h"
#include "support/TqList.h"

// What a detection pass found besides its hits.
struct DetectOutcome {
    bool allBlank = true;     // every driver read 0xFFFF
    bool pagesBack = true;    // every page the probes reach reads as before
    bool undecided = false;   // a known ID was read where the array held it
    uint16_t undecidedId = 0; // the first such ID
    uint32_t undecidedAt = 0; // and the bus address it was read at
};

// Lets every registered driver read the ID, in registry order; each driver
// that knows it appends a hit. An ID that the array held where the driver
// read it, before the first probe, is no proof that the chip answered: that
// hit goes to doubtful instead. What the probes changed on a page-write chip
// is loaded back afterwards. Ctrl+C, SIGTERM, SIGHUP and SIGPIPE wait until
// then.
DetectOutcome DetectAll(const BoardAccess& board, TqDList<FlashDetect>& hits, TqDList<FlashDetect>& doubtful);

// Trace line of one hit: "found(driver):id: name vendor".
void TraceHit(const FlashDetect& hit);

// The detection pass: traces every hit and prints the chosen one (no line
// end), the hit with the most remarks, the first on a tie. Null, after a
// message, when no driver knows the ID (when every driver read 0xFFFF a
// second line asks about the chip and the socket), when only the array held
// a known ID where it was read, or when a page the probes changed could not
// be put back.
const FlashDetect* DetectChip(const BoardAccess& board, TqDList<FlashDetect>& hits);

// Every chip type of every driver, in registry order.
void PrintChipList();
