#pragma once

// The program from the timer set-up to the end of its one action; returns the
// exit status.
int RunBrenner(int argc, char** argv, char** envp);
