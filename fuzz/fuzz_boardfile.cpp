// The input as the text of a board file, parsed with a private folder for
// relative paths. Nothing is loaded or created: parsing alone is the target.

#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzScratch.h"
#include "sim/BoardFile.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

const char kFileName[] = "fuzz.board";

bool IsResolved(const std::string& path, const std::string& folder)
{
    return path.empty() || path[0] == '/' || path.compare(0, folder.size() + 1, folder + "/") == 0;
}

void CheckSocket(const sim::SocketConfig& socket, const std::string& folder)
{
    FuzzCheck(socket.image.empty() || socket.occupied, "an image only for a part");
    FuzzCheck(IsResolved(socket.image, folder), "image path resolved");
}

// What a parsed board promises the virtual board built from it.
void CheckAccepted(const sim::BoardConfig& config, const std::string& folder)
{
    FuzzCheck(config.fileName == kFileName, "file name kept");
    FuzzCheck(config.port >= -1 && config.port <= 3, "port in range");
    FuzzCheck(config.drives < 16, "drives on ports 0 to 3");
    FuzzCheck(config.port < 0 || !(config.drives & (1u << config.port)), "no disk on the board's port");
    FuzzCheck(config.jumpers.size() == 5 && config.jumpers.find_first_not_of("123") == std::string::npos,
              "jumpers chosen");
    FuzzCheck(config.ioNs >= 1 && config.ioNs <= 1000000, "io time in range");
    FuzzCheck(IsResolved(config.trace, folder), "trace path resolved");
    CheckSocket(config.dip32, folder);
    CheckSocket(config.plcc32, folder);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& folder = FuzzScratchFolder();
    std::string text(reinterpret_cast<const char*>(data), size);
    sim::BoardConfig config;
    std::string error;
    if (sim::ParseBoardText(text, kFileName, folder, config, error))
        CheckAccepted(config, folder);
    else
        FuzzCheck(error.rfind(std::string("Boarddatei '") + kFileName + "', Zeile ", 0) == 0,
                  "a refusal names file and line");
    return 0;
}
