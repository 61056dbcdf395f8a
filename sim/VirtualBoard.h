#pragma once

#include "platform/ExitHooks.h"
#include "platform/IntervalTimer.h"
#include "platform/ParallelPorts.h"
#include "platform/Platform.h"
#include "sim/BoardFile.h"
#include "sim/BoardLock.h"
#include "sim/BusTrace.h"
#include "sim/JumperPinLevels.h"
#include "sim/OwnFiles.h"
#include "sim/Socket.h"

#include <algorithm>
#include <memory>
#include <string>

namespace sim {

// The programming board on an IDE port, with a chip (or none) in each socket,
// in virtual time: every port access takes io_ns, every sleep its full
// length. Destroying the board saves the changed images.
class VirtualBoard final : public Platform, private ExitSaver {
public:
    // Builds the board a parsed board file describes: loads the images and
    // opens the trace. lock, if given, is held until the board is gone.
    static std::unique_ptr<VirtualBoard> Create(const BoardConfig& config, std::string& error,
                                                std::unique_ptr<BoardLock> lock = nullptr);
    ~VirtualBoard() override;

    uint8_t In(uint16_t port) override
    {
        if (port == kTimerPort)
            return PollTimer();
        Nanos at = Tick();
        uint8_t value = ReadPort(port, at);
        if (trace.On())
            trace.In(at, port, value);
        return value;
    }
    void Out(uint16_t port, uint8_t value) override
    {
        Nanos at = Tick();
        if (port == kTimerPort) {
            timer.Load(value);
            return;
        }
        WritePort(port, value, at);
        if (trace.On())
            trace.Out(at, port, value);
    }
    void DisableInterrupts() override;
    void EnableInterrupts() override;
    void SleepMs(unsigned ms) override;
    long Seconds() override;
    int64_t Milliseconds() override;
    // The reads of a tick wait in one step, where the timer allows it.
    bool WaitTimerTicks(int16_t ticks, uint8_t reload) override
    {
        if (!timer.StepsReadTrueWith(reload))
            return false;
        PollTimer(); // the count the wait starts from
        now += timer.StepUntilMoved(ticks > 0 ? static_cast<uint64_t>(ticks) : 1) * ioNs;
        sameTimerReads = 1; // the last read saw the count move
        lastTimerRead = timer.Read();
        return true;
    }
    // The board's own files, and every file a run holds locked.
    bool IsOwnFile(const char* path) override { return files.Holds(path) || BoardLock::HeldByARun(path); }
    // Saves the changed images and releases the exit hooks; later calls do nothing.
    bool Finish() override;

    Nanos Now() const { return now; }
    // Contents of the chip in the DIP32 (0) or PLCC32 (1) socket.
    ChipMemory& Memory(int socket) { return sockets[socket].Memory(); }
    // Saves the changed images now; failures are reported on standard error.
    bool SaveImages();

private:
    explicit VirtualBoard(const BoardConfig& config);
    bool Start(const BoardConfig& config, std::string& error);
    void SaveBeforeExit(bool inSignalHandler) override;
    // A run cut short by a signal ends with 128 + the signal, after the
    // images are saved.
    bool ExitsWithSignalStatus() const override { return true; }

    // Time of the access that starts now; the clock moves on by one access.
    Nanos Tick()
    {
        Nanos at = now;
        now += ioNs;
        timer.Step();
        sameTimerReads = 0;
        return at;
    }
    // A read of the timer. After two reads of one count with nothing else
    // between them, the program is waiting for the count to change: the
    // clock goes on to the access that sees the change, skipping reads that
    // would have shown nothing new.
    uint8_t PollTimer()
    {
        unsigned same = sameTimerReads;
        Tick();
        if (same >= 2 && timer.Read() == lastTimerRead)
            now += timer.StepToNextTick() * ioNs;
        sameTimerReads = timer.Read() == lastTimerRead ? std::min(same + 1, 2u) : 1;
        lastTimerRead = timer.Read();
        return lastTimerRead;
    }
    uint8_t ReadPort(uint16_t port, Nanos at)
    {
        uint32_t offset = port - boardBase;
        return offset < 8 ? ReadBoard(offset, at) : ReadForeignPort(port);
    }
    void WritePort(uint16_t port, uint8_t value, Nanos at)
    {
        uint32_t offset = port - boardBase;
        if (offset < 8)
            WriteBoard(offset, value, at);
    }
    uint8_t ReadBoard(uint32_t offset, Nanos at);
    void WriteBoard(uint32_t offset, uint8_t value, Nanos at);
    uint8_t ReadForeignPort(uint16_t port) const;

    bool running = false; // set up completely: saves when it ends
    Nanos now = 0;
    Nanos ioNs;
    unsigned sameTimerReads = 0; // timer reads in a row that showed lastTimerRead
    uint8_t lastTimerRead = 0;
    uint32_t boardBase;
    unsigned drives;
    IntervalTimer timer;
    ParallelPorts ports;
    Socket sockets[2] = {Socket(kSocketNames[0]), Socket(kSocketNames[1])};
    OwnFiles files;
    std::unique_ptr<JumperPinLevels> pinLevels; // for a waveform trace
    BusTrace trace;
    std::unique_ptr<BoardLock> lock;
};

// Opens the board a board file describes, holding a lock on the file for the
// run; null with a German one-line message in error on any failure.
std::unique_ptr<VirtualBoard> OpenVirtualBoard(const std::string& boardFile, std::string& error);

} // namespace sim
