#include "support/OutputFile.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kSignalCount = sizeof kSignals / sizeof kSignals[0];

// The temporary file being written, where the signal and exit handlers can
// reach it.
char pendingPath[4096];
volatile sig_atomic_t pending = 0;
struct sigaction previousActions[kSignalCount];
bool handlersInstalled = false;

void RemovePending()
{
    if (!pending)
        return;
    pending = 0;
    ::unlink(pendingPath);
}

// Removes the temporary file, then lets the signal do what it did before.
void OnSignal(int signal)
{
    RemovePending();
    for (int i = 0; i < kSignalCount; ++i)
        if (kSignals[i] == signal)
            sigaction(signal, &previousActions[i], nullptr);
    ::raise(signal);
}

// A signal that was ignored when the program started stays ignored.
void InstallHandlers()
{
    if (handlersInstalled)
        return;
    handlersInstalled = true;
    std::atexit(RemovePending);
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < kSignalCount; ++i) {
        sigaction(kSignals[i], &action, &previousActions[i]);
        if (previousActions[i].sa_handler == SIG_IGN)
            sigaction(kSignals[i], &previousActions[i], nullptr);
    }
}

void ReportOpenError(const std::string& name) { std::printf("Fehler beim Öffnen der Datei '%s'\n", name.c_str()); }

// The mode a new file gets from the umask, or the old file's mode.
mode_t ModeFor(bool exists, const struct stat& status)
{
    if (exists)
        return status.st_mode & 07777;
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// A pipe or device is written as it is; a FIFO that nobody reads is refused
// instead of waited for.
std::FILE* OpenDirectly(const char* fileName)
{
    int fd = ::open(fileName, O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    int flags = ::fcntl(fd, F_GETFL);
    std::FILE* file = flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0 ? ::fdopen(fd, "wb") : nullptr;
    if (!file)
        ::close(fd);
    return file;
}

} // namespace

OutputFile::~OutputFile() { Discard(); }

bool OutputFile::Open(const char* fileName)
{
    name = fileName;
    struct stat status;
    bool exists = ::stat(fileName, &status) == 0;
    if (exists && S_ISDIR(status.st_mode)) {
        ReportOpenError(name);
        return false;
    }
    if (exists && !S_ISREG(status.st_mode)) {
        file = OpenDirectly(fileName);
        if (!file)
            ReportOpenError(name);
        return file != nullptr;
    }
    if (exists && ::access(fileName, W_OK) != 0) {
        ReportOpenError(name);
        return false;
    }
    // A link keeps pointing at the file it names.
    target = fileName;
    if (char* real = exists ? ::realpath(fileName, nullptr) : nullptr) {
        target = real;
        std::free(real);
    }
    std::string pattern = target + ".XXXXXX";
    if (pattern.size() >= sizeof pendingPath) {
        ReportOpenError(name);
        return false;
    }
    InstallHandlers();
    int fd = ::mkostemp(&pattern[0], O_CLOEXEC);
    if (fd < 0) {
        ReportOpenError(name);
        return false;
    }
    std::memcpy(pendingPath, pattern.c_str(), pattern.size() + 1);
    pending = 1;
    temporary = pattern;
    ::fchmod(fd, ModeFor(exists, status));
    file = ::fdopen(fd, "w+b");
    if (!file) {
        ::close(fd);
        Discard();
        ReportOpenError(name);
    }
    return file != nullptr;
}

bool OutputFile::Finish(bool written)
{
    if (!file)
        return false;
    bool complete = written && std::fflush(file) == 0 && !std::ferror(file);
    if (complete && !temporary.empty())
        complete = ::fsync(fileno(file)) == 0;
    complete = std::fclose(file) == 0 && complete;
    file = nullptr;
    if (complete && !temporary.empty())
        complete = ::rename(temporary.c_str(), target.c_str()) == 0;
    if (complete) {
        pending = 0;
        temporary.clear();
    }
    Discard();
    if (!complete)
        std::printf("Fehler beim Schreiben der Datei '%s'\n", name.c_str());
    return complete;
}

void OutputFile::Discard()
{
    if (file) {
        std::fclose(file);
        file = nullptr;
    }
    if (temporary.empty())
        return;
    pending = 0;
    ::unlink(temporary.c_str());
    temporary.clear();
}
