#pragma once

#include <functional>
#include <string>
#include <vector>

// Runs the built program as a process, with its own environment and standard
// input, and collects what it wrote and how it ended.
struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

struct RunOptions {
    std::string program; // program to run, empty: brenner
    std::vector<std::string> args;
    std::string board;            // BRENNER_BOARD, empty: not set
    std::string input;            // standard input
    std::string workDir;          // current directory, empty: inherited
    std::vector<std::string> env; // further NAME=value entries
    bool oneLog = false;          // standard error into standard output's file, as "> log 2>&1"
    size_t outLimit = 0;          // standard output is a pipe closed after this many bytes, as "| head -c N"
    std::string closed;           // standard streams started closed, e.g. "02" as "<&- 2>&-"
    unsigned short columns = 0;   // width of the pseudo-terminal, 0: none set
};

RunResult RunBrenner(const RunOptions& options);

// The same with standard output and error on a pseudo-terminal that passes
// bytes unchanged, and standard input too unless the options give an input;
// out holds everything, err stays empty. With a marker, the
// program gets the signal once its output shows the marker.
RunResult RunOnTerminal(const RunOptions& options, const std::string& marker = "", int signal = 0);

// The same with standard input held open, so that the program waits at its
// first prompt; once standard output shows the marker the program gets the
// signal.
RunResult RunAndSignal(const RunOptions& options, const std::string& marker, int signal);

// The same, but once standard output shows the marker, meanwhile runs and the
// program gets a line end.
RunResult RunAndAnswer(const RunOptions& options, const std::string& marker, const std::function<void()>& meanwhile);
