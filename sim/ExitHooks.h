#pragma once

#include <csignal>

namespace sim {

// Something that must be saved however the process ends.
class ExitSaver {
public:
    virtual ~ExitSaver() = default;
    // Called from std::exit or from the handler of SIGINT, SIGTERM, SIGHUP or
    // SIGPIPE; in the handler only async-signal-safe calls may be made.
    virtual void SaveBeforeExit(bool inSignalHandler) = 0;
};

// Registers a saver for std::exit and for SIGINT, SIGTERM, SIGHUP and
// SIGPIPE. The signal handler saves every registered saver and ends the
// process with 128 + the signal. A few savers may be registered at once; false if there is no room.
bool InstallExitHooks(ExitSaver& saver);
// Unregisters; the previous signal handlers return with the last saver.
void RemoveExitHooks(ExitSaver& saver);

// Holds those signals back while it lives (a save in progress).
class ExitSignalsBlocked {
public:
    ExitSignalsBlocked();
    ~ExitSignalsBlocked();
    ExitSignalsBlocked(const ExitSignalsBlocked&) = delete;
    ExitSignalsBlocked& operator=(const ExitSignalsBlocked&) = delete;

private:
    sigset_t previousMask;
};

} // namespace sim
