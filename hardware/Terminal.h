#pragma once

// Standard output as the user sees it on a terminal. Output to pipes and
// files is left exactly as the program writes it.

// When standard output is a terminal (or the progress display is forced on),
// routes it through a stream that knows what it wrote last: a message after a
// progress line starts on a new line, and a run whose output does not end with
// a line end gets one at its end, also when a signal ends it.
void StartTerminalOutput();

// Prints and shows at once a progress line that is overwritten in place.
void ProgressLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The next output continues the progress line on purpose.
void ContinueProgressLine();

// Ends an open line, so that a progress line that follows has a line of its own.
void StartProgressOnOwnLine();
