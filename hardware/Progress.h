#pragma once

#include <cstdint>

// A long action's progress as one line on the terminal, overwritten in place:
// what is being done, how far it is, the time spent and the time left. Times
// come from the platform's clock (virtual time on the virtual board); the line
// is redrawn a few times a second of real time at most, but the first and the
// last state are always drawn.
//
// The display is on when standard output is a terminal and the debug traces
// are off; BRENNER_PROGRESS=0 switches it off, =1 on. While it is off the
// actions print their own progress as before.

// Whether the display is on.
bool ProgressShown();
// BRENNER_PROGRESS=1: on, whatever standard output is.
bool ProgressForced();

// One action that moves bytes. Begins the line (when shown) and ends it when
// the object goes; only one lives at a time.
class Progress {
public:
    Progress(const char* action, uint64_t total);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    bool Shown() const { return shown; }
    // done of total are finished.
    void Advance(uint64_t done);
    // Draws the last state; the line stays on the screen.
    void Finish();

private:
    bool shown;
};

// A wait for the chip (an erase), shown against the typical and the maximum
// time the family gives (typicalMs 0: none known).
class ProgressWait {
public:
    ProgressWait(const char* action, int64_t typicalMs, int64_t maximumMs);
    ~ProgressWait() { End(); }
    // Draws the time waited in the end, before the wait's outcome is reported.
    void End();
    ProgressWait(const ProgressWait&) = delete;
    ProgressWait& operator=(const ProgressWait&) = delete;
};

// Called from the polls of long waits: the line shown follows the time.
void ProgressTick();
