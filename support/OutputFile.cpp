#include "support/OutputFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// "Fehler beim Öffnen der Datei" with the system's reason and the folder.
void ReportOpenError(const std::string& name, int failure, const std::string& folder)
{
    std::printf("Fehler beim Öffnen der Datei '%s'\n", name.c_str());
    std::printf("Grund: %s (Ordner '%s')\n", std::strerror(failure), folder.c_str());
}

std::string FolderOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
}

// The file a name leads to: links followed, also a link whose file is still
// missing.
std::string Resolve(const char* fileName, bool exists)
{
    if (exists) {
        char* real = ::realpath(fileName, nullptr);
        std::string resolved = real ? real : fileName;
        std::free(real);
        return resolved;
    }
    char link[4096];
    ssize_t length = ::readlink(fileName, link, sizeof link - 1);
    if (length <= 0)
        return fileName;
    std::string destination(link, static_cast<size_t>(length));
    if (destination[0] == '/')
        return destination;
    return FolderOf(fileName) + "/" + destination;
}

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

// In a sticky folder (/tmp) only the owner of a file, or of the folder, may
// rename another file over it: 0, or the errno the rename at the end would
// give.
int RenameRefused(const std::string& folder, bool exists, const struct stat& status)
{
    struct stat folderStatus;
    uid_t me = ::geteuid();
    if (!exists || me == 0 || ::stat(folder.c_str(), &folderStatus) != 0 || !(folderStatus.st_mode & S_ISVTX))
        return 0;
    return status.st_uid != me && folderStatus.st_uid != me ? EPERM : 0;
}

// A temporary name next to target; a name too long for a suffix gets a short
// one of its own.
std::string TemporaryPattern(const std::string& target, const std::string& folder)
{
    size_t baseBytes = target.size() - target.rfind('/') - 1;
    if (target.find('/') == std::string::npos)
        baseBytes = target.size();
    if (baseBytes + 7 <= NAME_MAX)
        return target + ".XXXXXX";
    return folder + "/.brenner-XXXXXX";
}

} // namespace

OutputFile::~OutputFile() { Discard(); }

bool OutputFile::Open(const char* fileName)
{
    name = fileName;
    struct stat status;
    bool exists = ::stat(fileName, &status) == 0;
    if (exists && S_ISDIR(status.st_mode)) {
        ReportOpenError(name, EISDIR, fileName);
        return false;
    }
    if (exists && !S_ISREG(status.st_mode)) {
        file = OpenDirectly(fileName);
        if (!file)
            ReportOpenError(name, errno, FolderOf(fileName));
        return file != nullptr;
    }
    if (exists && ::access(fileName, W_OK) != 0) {
        ReportOpenError(name, errno, FolderOf(fileName));
        return false;
    }
    // A link keeps pointing at the file it names.
    target = Resolve(fileName, exists);
    const std::string folder = FolderOf(target);
    int failure = RenameRefused(folder, exists, status);
    int fd = -1;
    if (failure == 0) {
        std::string pattern = TemporaryPattern(target, folder);
        fd = ::mkostemp(&pattern[0], O_CLOEXEC);
        failure = fd < 0 ? errno : 0;
        if (fd >= 0)
            temporary = pattern;
    }
    if (fd < 0)
        return OpenInPlace(exists, failure, folder);
    InstallExitHooks(*this);
    ::fchmod(fd, ModeFor(exists, status));
    file = ::fdopen(fd, "w+b");
    if (!file) {
        ::close(fd);
        Discard();
        ReportOpenError(name, errno, folder);
    }
    return file != nullptr;
}

// The folder takes no temporary file, or the rename at the end would be
// refused: an existing file that may be written is written as it is, with a
// word that a failure then leaves it incomplete.
bool OutputFile::OpenInPlace(bool exists, int failure, const std::string& folder)
{
    if (!exists) {
        ReportOpenError(name, failure, folder);
        return false;
    }
    int fd = ::open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    file = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
    if (!file) {
        int openFailure = errno;
        if (fd >= 0)
            ::close(fd);
        ReportOpenError(name, openFailure, folder);
        return false;
    }
    std::fflush(stdout);
    std::fprintf(stderr,
                 "Hinweis: '%s' wird direkt überschrieben, nicht über eine temporäre Datei (Ordner '%s': %s); "
                 "bricht der Lauf ab, bleibt sie unvollständig.\n",
                 name.c_str(), folder.c_str(), std::strerror(failure));
    return true;
}

bool OutputFile::Finish(bool written)
{
    if (!file)
        return false;
    errno = 0;
    bool complete = written && std::fflush(file) == 0 && !std::ferror(file);
    if (complete && !temporary.empty())
        complete = ::fsync(fileno(file)) == 0;
    complete = std::fclose(file) == 0 && complete;
    file = nullptr;
    if (complete && !temporary.empty())
        complete = ::rename(temporary.c_str(), target.c_str()) == 0;
    int failure = errno;
    if (complete) {
        RemoveExitHooks(*this);
        temporary.clear();
    }
    Discard();
    if (!complete)
        std::printf("Fehler beim Schreiben der Datei '%s'\n", name.c_str());
    // A failed write of the caller's was already reported with its cause.
    if (!complete && written)
        std::printf("Grund: %s (Ordner '%s')\n", std::strerror(failure ? failure : EIO), FolderOf(target).c_str());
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
