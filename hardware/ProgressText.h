#pragma once

#include <cstdint>
#include <string>

// The text of the progress line, fitted to the terminal's width: the line is
// shortened, never wrapped.

// How far an action that moves bytes is.
struct ProgressFigures {
    const char* action;
    uint64_t done;
    uint64_t total;
    int64_t elapsedMs; // since the action began; the rate so far gives the time left
};

// How long a wait for the chip has lasted, against the times the chip's
// family gives (typicalMs 0: none known).
struct WaitFigures {
    const char* action;
    int64_t waitedMs;
    int64_t typicalMs;
    int64_t maximumMs;
};

// At most columns - 1 columns, so that the cursor never reaches the margin.
std::string ProgressText(const ProgressFigures& figures, int columns);
std::string WaitText(const WaitFigures& figures, int columns);

// Columns that a UTF-8 text takes on the terminal.
int TextColumns(const std::string& text);
// The text cut to at most columns, never inside a character.
std::string CutToColumns(std::string text, int columns);
