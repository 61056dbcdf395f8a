#include "driver/Backend.h"

#include "hardware/Timing.h"
#include "platform/ExitStatus.h"
#include "platform/RealPorts.h"
#include "sim/VirtualBoard.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

namespace {

// The virtual board, opened at the first access to it: a run that never
// reaches the board (help, version, chip list, an option error) works
// whatever the board file says. Timer channel 1 is held here until then.
class DeferredBoard : public Platform {
public:
    explicit DeferredBoard(std::string boardFile) : boardFile(std::move(boardFile)) {}

    uint8_t In(uint16_t port) override
    {
        if (board || port != kTimerPort)
            return Board().In(port);
        timerCount = timerCount <= 1 ? timerReload : static_cast<uint8_t>(timerCount - 1);
        return timerCount;
    }
    void Out(uint16_t port, uint8_t value) override
    {
        if (board || port != kTimerPort) {
            Board().Out(port, value);
            return;
        }
        timerReload = value;
        timerCount = value;
        timerWritten = true;
    }
    void DisableInterrupts() override { Board().DisableInterrupts(); }
    void EnableInterrupts() override { Board().EnableInterrupts(); }
    void SleepMs(unsigned ms) override { Board().SleepMs(ms); }
    long Seconds() override { return Board().Seconds(); }
    bool IsOwnFile(const char* path) override { return Board().IsOwnFile(path); }
    bool Finish() override { return !board || board->Finish(); }

private:
    // Opens the board on first use; a board that cannot be used ends the run.
    Platform& Board()
    {
        if (board)
            return *board;
        std::string error;
        board = sim::OpenVirtualBoard(boardFile, error);
        if (!board) {
            std::fflush(stdout);
            std::fprintf(stderr, "%s\n", error.c_str());
            std::exit(kStatusPlatform);
        }
        if (timerWritten)
            board->Out(kTimerPort, timerReload);
        return *board;
    }
    std::string boardFile;
    std::unique_ptr<sim::VirtualBoard> board;
    uint8_t timerReload = kTickReload;
    uint8_t timerCount = kTickReload;
    bool timerWritten = false;
};

} // namespace

std::unique_ptr<Platform> OpenBackend()
{
    const char* boardFile = std::getenv("BRENNER_BOARD");
    if (!boardFile)
        return std::make_unique<RealPorts>();
    return std::make_unique<DeferredBoard>(boardFile);
}
