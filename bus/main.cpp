// brenner-bus: runs a script of port accesses on the virtual board that a
// board file describes, checking the values it reads, and saves the images
// as a run of the program would.
#include "platform/ExitStatus.h"
#include "sim/BusScript.h"
#include "sim/VirtualBoard.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

constexpr int kStatusMismatch = 1;
constexpr int kStatusUsage = 2;

const char kUsage[] = "Aufruf: brenner-bus <Boarddatei> <Skript>\n";

// Reads the whole script; a pipe will do (a script made on the fly), a folder
// will not.
bool ReadScript(const char* path, std::vector<sim::BusStep>& steps, std::string& error)
{
    struct stat info;
    if (::stat(path, &info) == 0 && S_ISDIR(info.st_mode)) {
        error = std::string("Skript '") + path + "' ist ein Ordner";
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    if (file)
        text << file.rdbuf();
    if (!file || file.bad()) {
        error = std::string("Skript '") + path + "' kann nicht gelesen werden: " + std::strerror(errno);
        return false;
    }
    if (sim::ParseBusScript(text.str(), steps, error))
        return true;
    error = std::string("Skript '") + path + "', " + error;
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs(kUsage, stderr);
        return kStatusUsage;
    }
    std::vector<sim::BusStep> steps;
    std::string error;
    if (!ReadScript(argv[2], steps, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return kStatusUsage;
    }
    std::unique_ptr<sim::VirtualBoard> board = sim::OpenVirtualBoard(argv[1], error);
    if (!board) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return kStatusPlatform;
    }
    std::vector<std::string> mismatches;
    sim::RunBusScript(steps, *board, mismatches);
    for (const std::string& mismatch : mismatches)
        std::printf("%s\n", mismatch.c_str());
    std::fflush(stdout);
    if (!board->Finish())
        return kStatusPlatform;
    return mismatches.empty() ? kStatusOk : kStatusMismatch;
}
