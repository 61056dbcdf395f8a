#include "cli/Backend.h"

#include "platform/ExitStatus.h"
#include "platform/IntervalTimer.h"
#include "platform/RealPorts.h"
#include "sim/VirtualBoard.h"
#include "support/Diag.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

namespace {

// The virtual board, opened at the first access to it: a run that never
// reaches the board (help, version, chip list, an option error) works
// whatever the board file says. Timer channel 1 is held here until then;
// each read of it before the board is there counts one tick, so that a wait
// before the first board access ends.
class DeferredBoard : public Platform {
public:
    explicit DeferredBoard(std::string boardFile) : boardFile(std::move(boardFile)) {}

    uint8_t In(uint16_t port) override
    {
        if (board || port != kTimerPort)
            return Board().In(port);
        timer.CountDown(1);
        return timer.Read();
    }
    void Out(uint16_t port, uint8_t value) override
    {
        if (board || port != kTimerPort) {
            Board().Out(port, value);
            return;
        }
        timer.Load(value);
        timerLoad = value;
    }
    void DisableInterrupts() override { Board().DisableInterrupts(); }
    void EnableInterrupts() override { Board().EnableInterrupts(); }
    void SleepMs(unsigned ms) override { Board().SleepMs(ms); }
    long Seconds() override { return Board().Seconds(); }
    bool WaitTimerTicks(int16_t ticks, uint8_t reload) override
    {
        return board && board->WaitTimerTicks(ticks, reload);
    }
    int64_t Milliseconds() override { return Board().Milliseconds(); }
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
        if (timerLoad)
            board->Out(kTimerPort, *timerLoad);
        return *board;
    }
    std::string boardFile;
    std::unique_ptr<sim::VirtualBoard> board;
    IntervalTimer timer;
    std::optional<uint8_t> timerLoad; // the value last written, handed on to the board
};

} // namespace

std::unique_ptr<Platform> OpenBackend()
{
    const char* boardFile = std::getenv("BRENNER_BOARD");
    if (!boardFile) {
        auto ports = std::make_unique<RealPorts>();
        ports->NoteTo([](const char* line) { TraceOut("%s", line); });
        return ports;
    }
    return std::make_unique<DeferredBoard>(boardFile);
}
