#pragma once

#include "sim/BoardFile.h"

#include <string>
#include <vector>

namespace sim {

// The files a board works on: the board file, the images and the trace.
// None of them may be a folder or a FIFO or lie in a missing folder, no two
// of them may be one file, and the program must not write any of them.
class OwnFiles {
public:
    // Checks the files of config; false with a message naming the line.
    bool Check(const BoardConfig& config, std::string& error);
    // Whether path names one of the files.
    bool Holds(const std::string& path) const;

private:
    struct Entry {
        std::string path;
        const char* key;  // board-file key that names it, null for the board file
        const char* what; // what it is, for messages
        int line;
    };

    std::vector<Entry> entries;
};

} // namespace sim
