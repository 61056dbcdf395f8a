#include "platform/ExitHooks.h"

#include <csignal>
#include <cstdlib>
#include <unistd.h>

namespace {

// Ctrl+C, kill, a closed terminal, a reader that went away (| head), and the
// other signals whose default action ends the process: Ctrl+\, a timer, the
// user signals.
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGQUIT, SIGALRM, SIGUSR1, SIGUSR2};
constexpr int kSignalCount = sizeof kSignals / sizeof kSignals[0];
// A run holds a board or a port trace and an output file at most; room to spare.
constexpr int kMaxSavers = 8;

// Plain storage that the signal handler and the atexit handler can reach.
ExitSaver* volatile savers[kMaxSavers];
struct sigaction previousActions[kSignalCount];
bool atexitRegistered = false;

int SaverCount()
{
    int count = 0;
    for (ExitSaver* saver : savers)
        count += saver != nullptr;
    return count;
}

// Later slots first, so that a saver that came in while another was held (an
// output file during a board run) is done first. Returns whether a saver wants
// the process to end with a status.
bool SaveAll(bool inSignalHandler)
{
    bool status = false;
    for (int i = kMaxSavers - 1; i >= 0; --i) {
        ExitSaver* saver = savers[i];
        savers[i] = nullptr;
        if (!saver)
            continue;
        status = status || saver->ExitsWithSignalStatus();
        saver->SaveBeforeExit(inSignalHandler);
    }
    return status;
}

// Holds Ctrl+C back until the save has finished, so it cannot cut it short.
void OnExit()
{
    ExitSignalsBlocked blocked;
    SaveAll(false);
}

void ReleaseSignals()
{
    for (int i = 0; i < kSignalCount; ++i)
        sigaction(kSignals[i], &previousActions[i], nullptr);
}

// The signal raised again is delivered with the previous action as soon as
// the handler returns.
void OnSignal(int signal)
{
    if (SaveAll(true))
        ::_exit(128 + signal);
    ReleaseSignals();
    ::raise(signal);
}

void CatchSignals()
{
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : kSignals)
        sigaddset(&action.sa_mask, signal);
    for (int i = 0; i < kSignalCount; ++i) {
        sigaction(kSignals[i], &action, &previousActions[i]);
        if (previousActions[i].sa_handler == SIG_IGN)
            sigaction(kSignals[i], &previousActions[i], nullptr);
    }
}

sigset_t ExitSignals()
{
    sigset_t set;
    sigemptyset(&set);
    for (int signal : kSignals)
        sigaddset(&set, signal);
    return set;
}

} // namespace

bool InstallExitHooks(ExitSaver& saver)
{
    if (!atexitRegistered)
        atexitRegistered = std::atexit(OnExit) == 0;
    for (ExitSaver* volatile& slot : savers) {
        if (slot == nullptr) {
            ExitSignalsBlocked blocked;
            if (SaverCount() == 0)
                CatchSignals();
            slot = &saver;
            return true;
        }
    }
    return false;
}

void RemoveExitHooks(ExitSaver& saver)
{
    ExitSignalsBlocked blocked;
    bool found = false;
    for (ExitSaver* volatile& slot : savers) {
        if (slot == &saver) {
            slot = nullptr;
            found = true;
        }
    }
    if (found && SaverCount() == 0)
        ReleaseSignals();
}

ExitSignalsBlocked::ExitSignalsBlocked()
{
    sigset_t set = ExitSignals();
    sigprocmask(SIG_BLOCK, &set, &previousMask);
}

ExitSignalsBlocked::~ExitSignalsBlocked() { sigprocmask(SIG_SETMASK, &previousMask, nullptr); }
