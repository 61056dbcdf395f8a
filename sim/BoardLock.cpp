#include "sim/BoardLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace sim {

BoardLock::~BoardLock()
{
    if (fd >= 0)
        ::close(fd);
}

bool BoardLock::Acquire(const std::string& path, std::string& error)
{
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = "Boarddatei '" + path + "' kann nicht gelesen werden: " + std::strerror(errno);
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return true;
    int failure = errno;
    ::close(fd);
    fd = -1;
    error = failure == EWOULDBLOCK ? "Boarddatei '" + path + "' wird schon von einem anderen Lauf benutzt."
                                   : "Boarddatei '" + path + "' kann nicht gesperrt werden: " + std::strerror(failure);
    return false;
}

} // namespace sim
