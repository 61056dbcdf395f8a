#include "sim/BoardLock.h"

#include "sim/FilePlace.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace sim {

namespace {

constexpr const char* kBoardFile = "Boarddatei";
constexpr const char* kImage = "Abbild";

std::string Failure(const char* what, const std::string& path, const char* doing, int failure)
{
    return std::string(what) + " '" + path + "' " + doing + ": " + std::strerror(failure);
}

} // namespace

BoardLock::~BoardLock()
{
    if (fd >= 0)
        ::close(fd);
}

bool BoardLock::Acquire(const std::string& path, std::string& error)
{
    return OpenRegular(path, kBoardFile, error) && Lock(path, kBoardFile, error);
}

bool BoardLock::AcquireImage(const std::string& path, bool& created, std::string& error)
{
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    created = fd >= 0;
    if (!created && errno != EEXIST) {
        error = Failure(kImage, path, "kann nicht angelegt werden", errno);
        return false;
    }
    if (!created && !OpenRegular(path, kImage, error))
        return false;
    return Lock(path, kImage, error);
}

// Looks at what the name is before opening it, and opens without waiting for
// a writer, so that a FIFO is refused instead of hanging the run.
bool BoardLock::OpenRegular(const std::string& path, const char* what, std::string& error)
{
    struct stat info;
    if (::stat(path.c_str(), &info) == 0 && !CheckRegularFile(info, path, what, error))
        return false;
    fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = Failure(what, path, "kann nicht gelesen werden", errno);
        return false;
    }
    bool regular = ::fstat(fd, &info) == 0 ? CheckRegularFile(info, path, what, error)
                                           : (error = Failure(what, path, "kann nicht gelesen werden", errno), false);
    if (regular)
        return true;
    ::close(fd);
    fd = -1;
    return false;
}

bool BoardLock::HeldByARun(const std::string& path)
{
    int probe = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (probe < 0)
        return false;
    struct stat info;
    bool held = ::fstat(probe, &info) == 0 && S_ISREG(info.st_mode) && ::flock(probe, LOCK_EX | LOCK_NB) != 0 &&
                errno == EWOULDBLOCK;
    ::close(probe);
    return held;
}

bool BoardLock::Lock(const std::string& path, const char* what, std::string& error)
{
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return true;
    int failure = errno;
    ::close(fd);
    fd = -1;
    error = failure == EWOULDBLOCK ? std::string(what) + " '" + path + "' wird schon von einem anderen Lauf benutzt."
                                   : Failure(what, path, "kann nicht gesperrt werden", failure);
    return false;
}

} // namespace sim
