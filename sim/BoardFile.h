#pragma once

#include "sim/ChipModel.h"
#include "sim/Parts.h"

#include <string>

namespace sim {

// What the board file says about one socket.
struct SocketConfig {
    bool occupied = false;
    BoardPart part;
    std::string image;     // path of the image file, empty: contents live only for the run
    int imageLine = 0;     // line of the image key, for messages
    ChipSettings settings; // fault, protection, status at power-on
};

// A board as the board file describes it, with paths already resolved and
// `auto` jumpers already chosen.
struct BoardConfig {
    std::string fileName; // the board file, for messages
    int port = 0;         // IDE port number of the board, -1 for none
    unsigned drives = 0;  // bit n set: a hard disk answers on port n
    std::string jumpers;  // JP1 to JP5, five characters of 1, 2 or 3
    SocketConfig dip32;
    SocketConfig plcc32;
    uint8_t portaStuck = 0;
    Nanos ioNs = 1000; // one port access: about what a real access on the IDE port takes
    std::string trace; // path of the bus trace, empty for none
    int traceLine = 0; // line of the trace key, for messages
};

// A problem found at a line of the board file, as one German line.
std::string AtBoardLine(const BoardConfig& config, int line, const std::string& problem);

// Parses board-file text. Relative paths are taken relative to folder.
// On failure error holds one German line naming the file and the line.
bool ParseBoardText(const std::string& text, const std::string& fileName, const std::string& folder,
                    BoardConfig& config, std::string& error);

// Reads and parses a board file.
bool ReadBoardFile(const std::string& path, BoardConfig& config, std::string& error);

} // namespace sim
