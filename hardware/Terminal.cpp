#include "hardware/Terminal.h"

#include "hardware/Progress.h"
#include "platform/Console.h"
#include "platform/ExitHooks.h"
#include "platform/WriteAll.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

struct TerminalState {
    bool progressOpen = false; // a progress line was the last output
    bool inProgress = false;   // the progress line itself is being written
    bool wroteAny = false;
    volatile char last = '\n'; // read by the signal handler
};

TerminalState state;

bool WriteOut(const char* data, size_t size) { return WriteAll(STDOUT_FILENO, data, size); }

ssize_t WriteToTerminal(void*, const char* data, size_t size)
{
    if (size == 0)
        return 0;
    if (state.progressOpen && !state.inProgress) {
        state.progressOpen = false;
        if (data[0] != '\n' && !WriteOut("\n", 1))
            return -1;
    }
    // An open line counts as open from before its write, so that a signal
    // during the write still ends it.
    char end = data[size - 1];
    state.wroteAny = true;
    if (end != '\n')
        state.last = end;
    if (!WriteOut(data, size))
        return -1;
    state.last = end;
    return static_cast<ssize_t>(size);
}

void EndOpenLine()
{
    std::fflush(stdout);
    if (state.wroteAny && state.last != '\n')
        WriteOut("\n", 1);
}

// A run cut short by a signal leaves the cursor at the start of a line.
class LineEndOnSignal : public ExitSaver {
public:
    void SaveBeforeExit(bool inSignalHandler) override
    {
        if (inSignalHandler && state.wroteAny && state.last != '\n')
            WriteOut("\n", 1);
    }
};

LineEndOnSignal lineEndOnSignal;

} // namespace

void StartTerminalOutput()
{
    if (!ConsoleIsTerminal() && !ProgressForced())
        return;
    std::FILE* terminal = fopencookie(nullptr, "w", cookie_io_functions_t{nullptr, WriteToTerminal, nullptr, nullptr});
    if (!terminal)
        return;
    std::fflush(stdout);
    setvbuf(terminal, nullptr, _IOLBF, BUFSIZ);
    stdout = terminal;
    std::atexit(EndOpenLine);
    InstallExitHooks(lineEndOnSignal);
}

void ProgressLine(const char* format, ...)
{
    std::fflush(stdout);
    state.inProgress = true;
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    std::fflush(stdout);
    state.inProgress = false;
    state.progressOpen = true;
}

void ContinueProgressLine() { state.progressOpen = false; }

void StartProgressOnOwnLine()
{
    std::fflush(stdout);
    if (state.progressOpen || (state.wroteAny && state.last != '\n'))
        WriteOut("\n", 1);
    state.progressOpen = false;
    state.last = '\n';
}
