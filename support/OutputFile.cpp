#include "support/OutputFile.h"

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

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
    int fd = ::mkostemp(&pattern[0], O_CLOEXEC);
    if (fd < 0) {
        ReportOpenError(name);
        return false;
    }
    temporary = pattern;
    InstallExitHooks(*this);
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
        RemoveExitHooks(*this);
        temporary.clear();
    }
    Discard();
    if (!complete)
        std::printf("Fehler beim Schreiben der Datei '%s'\n", name.c_str());
    return complete;
}

void OutputFile::SaveBeforeExit(bool) { ::unlink(temporary.c_str()); }

void OutputFile::Discard()
{
    if (file) {
        std::fclose(file);
        file = nullptr;
    }
    if (temporary.empty())
        return;
    RemoveExitHooks(*this);
    ::unlink(temporary.c_str());
    temporary.clear();
}
