#include "driver/Backend.h"

#include "platform/ExitStatus.h"
#include "platform/RealPorts.h"
#include "sim/VirtualBoard.h"

#include <cstdio>
#include <cstdlib>
#include <string>

std::unique_ptr<Platform> OpenBackend()
{
    const char* boardFile = std::getenv("BRENNER_BOARD");
    if (!boardFile)
        return std::make_unique<RealPorts>();
    std::string error;
    std::unique_ptr<sim::VirtualBoard> board = sim::OpenVirtualBoard(boardFile, error);
    if (!board) {
        std::fprintf(stderr, "%s\n", error.c_str());
        std::exit(kStatusPlatform);
    }
    return board;
}
