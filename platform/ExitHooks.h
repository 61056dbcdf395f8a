#pragma once

#include <csignal>

// Something that must be saved or cleaned up however the process ends.
class ExitSaver {
public:
    virtual ~ExitSaver() = default;
    // Called from std::exit or from the handler of SIGINT, SIGTERM, SIGHUP,
    // SIGPIPE, SIGQUIT, SIGALRM, SIGUSR1 or SIGUSR2; in the handler only async-signal-safe calls may be made.
    virtual void SaveBeforeExit(bool inSignalHandler) = 0;
    // How a signal ends the process once every saver is done: true exits
    // with 128 + the signal, as a shell reports it; false lets the signal end
    // the process as it would have without the hooks.
    virtual bool ExitsWithSignalStatus() const { return false; }
};

// Registers a saver for std::exit and for SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGQUIT,
// SIGALRM, SIGUSR1 and SIGUSR2;
// a signal that was ignored when the hooks came in stays ignored (nohup). The
// signal handler calls every registered saver, then ends the process. A few
// savers may be registered at once; false if there is no room.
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
