#include "sim/VirtualBoard.h"

#include "platform/ExitStatus.h"
#include "platform/TimeUnits.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace sim {

namespace {

constexpr uint32_t kNoBoard = 0x10000; // above every port: no offset matches
constexpr uint8_t kDriveStatus = 0x50; // ready, seek complete
constexpr uint32_t kDataPlcc32 = kDataDip32 + 1;
// 10:00:00: a clock that never reads 0, which the time-out watch's first
// state stands for.
constexpr long kClockStart = 36000;

// Writes a failure to standard error with plain write calls.
void ReportSaveFailureFromSignal(const std::string& path)
{
    const char text[] = "Abbild konnte nicht gespeichert werden: ";
    ssize_t ignored = ::write(2, text, sizeof text - 1);
    ignored = ::write(2, path.c_str(), path.size());
    ignored = ::write(2, "\n", 1);
    (void)ignored;
}

} // namespace

VirtualBoard::VirtualBoard(const BoardConfig& config)
    : ioNs(config.ioNs), boardBase(config.port >= 0 ? kIdeBases[config.port] : kNoBoard), drives(config.drives),
      timer(config.ioNs), ports(config.portaStuck)
{
}

std::unique_ptr<VirtualBoard> VirtualBoard::Create(const BoardConfig& config, std::string& error,
                                                   std::unique_ptr<BoardLock> lock)
{
    std::unique_ptr<VirtualBoard> board(new VirtualBoard(config));
    board->lock = std::move(lock);
    if (!board->Start(config, error))
        return nullptr;
    return board;
}

bool VirtualBoard::Start(const BoardConfig& config, std::string& error)
{
    if (!files.Check(config, error))
        return false;
    JumperWiring wiring = JumperWiring::From(config.jumpers);
    const SocketConfig* socketConfigs[2] = {&config.dip32, &config.plcc32};
    for (int i = 0; i < 2; ++i) {
        if (!sockets[i].Insert(*socketConfigs[i], wiring, trace, error)) {
            error = AtBoardLine(config, socketConfigs[i]->imageLine, error);
            return false;
        }
    }
    if (!config.trace.empty() && BoardLock::HeldByARun(config.trace)) {
        error =
            AtBoardLine(config, config.traceLine,
                        "Trace-Datei '" + config.trace +
                            "' ist die Boarddatei oder ein Abbild eines anderen Laufs und wird nicht überschrieben");
        return false;
    }
    if (!config.trace.empty() && !trace.Open(config.trace, error))
        return false;
    if (VcdTrace::IsVcdName(config.trace)) {
        pinLevels = std::make_unique<JumperPinLevels>(wiring);
        trace.DrawWaveform(boardBase, ioNs, *pinLevels);
    }
    for (const Socket& socket : sockets)
        socket.NoteTwelveVolts(trace);
    running = true;
    InstallExitHooks(*this);
    return true;
}

VirtualBoard::~VirtualBoard() { Finish(); }

bool VirtualBoard::Finish()
{
    if (!running)
        return true;
    ExitSignalsBlocked blocked;
    RemoveExitHooks(*this);
    running = false;
    trace.End(now);
    return SaveImages();
}

bool VirtualBoard::SaveImages()
{
    bool saved = true;
    for (Socket& socket : sockets) {
        int failure = socket.Save();
        if (failure != 0) {
            std::fprintf(stderr, "Abbild '%s' konnte nicht gespeichert werden: %s\n", socket.ImagePath().c_str(),
                         std::strerror(failure));
            saved = false;
        }
    }
    if (trace.On())
        trace.Flush();
    return trace.Complete() && saved;
}

void VirtualBoard::SaveBeforeExit(bool inSignalHandler)
{
    if (!inSignalHandler) {
        trace.End(now);
        // The program is ending with its own status; a lost image overrides it.
        if (!SaveImages()) {
            std::fflush(nullptr);
            ::_exit(kStatusPlatform);
        }
        return;
    }
    trace.Mute();
    for (Socket& socket : sockets)
        if (socket.Save() != 0)
            ReportSaveFailureFromSignal(socket.ImagePath());
    if (trace.On())
        trace.Flush();
}

void VirtualBoard::DisableInterrupts()
{
    sameTimerReads = 0;
    if (trace.On())
        trace.InterruptsOff(now);
}

void VirtualBoard::EnableInterrupts()
{
    sameTimerReads = 0;
    if (trace.On())
        trace.InterruptsOn(now);
}

void VirtualBoard::SleepMs(unsigned ms)
{
    sameTimerReads = 0;
    if (trace.On())
        trace.Sleep(now, ms);
    Nanos span = static_cast<Nanos>(ms) * kNanosPerMilli;
    now += span;
    timer.Advance(span);
}

long VirtualBoard::Seconds() { return kClockStart + static_cast<long>(now / kNanosPerSecond); }
int64_t VirtualBoard::Milliseconds()
{
    return int64_t{kClockStart} * 1000 + static_cast<int64_t>(now / kNanosPerMilli);
}

uint8_t VirtualBoard::ReadBoard(uint32_t offset, Nanos at)
{
    if (offset <= kPortC)
        return ports.Read(offset);
    if (offset == kDataDip32 || offset == kDataPlcc32)
        return sockets[offset - kDataDip32].Read(ports.Address(), at);
    return 0xFF;
}

void VirtualBoard::WriteBoard(uint32_t offset, uint8_t value, Nanos at)
{
    if (offset <= kPortC)
        ports.Write(offset, value);
    else if (offset == kPioControl)
        ports.Control(value);
    else if (offset == kDataDip32 || offset == kDataPlcc32)
        sockets[offset - kDataDip32].Write(ports.Address(), value, at);
}

// A port of another IDE block: a hard disk answers at its status register,
// everything else is not there.
uint8_t VirtualBoard::ReadForeignPort(uint16_t port) const
{
    for (int i = 0; i < kIdePorts; ++i)
        if ((drives & (1u << i)) && port == kIdeBases[i] + kIdeStatus)
            return kDriveStatus;
    return 0xFF;
}

std::unique_ptr<VirtualBoard> OpenVirtualBoard(const std::string& boardFile, std::string& error)
{
    auto lock = std::make_unique<BoardLock>();
    if (!lock->Acquire(boardFile, error))
        return nullptr;
    BoardConfig config;
    if (!ReadBoardFile(boardFile, config, error))
        return nullptr;
    return VirtualBoard::Create(config, error, std::move(lock));
}

} // namespace sim
