// brenner-bus: runs a script of port accesses on the virtual board that a
// board file describes, checking the values it reads, and saves the images
// as a run of the program would.
#include "platform/ExitStatus.h"
#include "platform/StandardStreams.h"
#include "sim/BusScript.h"
#include "sim/VirtualBoard.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kStatusMismatch = 1;
constexpr int kStatusUsage = 2;

const char kUsage[] = "Aufruf: brenner-bus <Boarddatei> <Skript>\n";

// A recorded trace of a whole 512 KB chip is about 400 MB.
constexpr off_t kMaxScriptBytes = off_t{1} << 30;

// Reads the whole script from a regular file of bounded size: a FIFO, a
// device or a folder is refused before anything waits or grows.
bool ReadScript(const char* path, std::vector<sim::BusStep>& steps, std::string& error)
{
    const std::string name = std::string("Skript '") + path + "'";
    int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat info;
    if (fd < 0 || ::fstat(fd, &info) != 0) {
        error = name + " kann nicht gelesen werden: " + std::strerror(errno);
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    if (!S_ISREG(info.st_mode) || info.st_size > kMaxScriptBytes) {
        error = name + (S_ISDIR(info.st_mode)    ? " ist ein Ordner"
                        : !S_ISREG(info.st_mode) ? " ist keine reguläre Datei (Pipe oder Gerät)"
                                                 : " ist größer als 1 GB");
        ::close(fd);
        return false;
    }
    std::string text(static_cast<size_t>(info.st_size), '\0');
    size_t got = 0;
    ssize_t n = 1;
    while (got < text.size() && (n = ::read(fd, &text[got], text.size() - got)) > 0)
        got += static_cast<size_t>(n);
    int readError = errno;
    ::close(fd);
    if (n < 0) {
        error = name + " kann nicht gelesen werden: " + std::strerror(readError);
        return false;
    }
    text.resize(got);
    if (sim::ParseBusScript(text, steps, error))
        return true;
    error = std::string("Skript '") + path + "', " + error;
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    OpenClosedStandardStreams();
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
