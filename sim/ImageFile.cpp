#include "sim/ImageFile.h"

#include "platform/WriteAll.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sim {

namespace {

bool ReadAll(int fd, uint8_t* bytes, size_t size)
{
    size_t done = 0;
    while (done < size) {
        ssize_t got = ::read(fd, bytes + done, size - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        done += static_cast<size_t>(got);
    }
    return true;
}

std::string CannotRead(const std::string& path)
{
    return "Abbild '" + path + "' kann nicht gelesen werden: " + std::strerror(errno);
}

} // namespace

bool LoadImage(const std::string& path, uint32_t size, ChipMemory& memory, BoardLock& lock, std::string& error)
{
    memory.bytes.assign(size, 0xFF);
    memory.changed = false;
    bool created = false;
    if (!lock.AcquireImage(path, created, error))
        return false;
    int fd = lock.Descriptor();
    if (created) {
        if (WriteAll(fd, memory.bytes.data(), size))
            return true;
        error = "Abbild '" + path + "' kann nicht angelegt werden: " + std::strerror(errno ? errno : EIO);
        ::unlink(path.c_str());
        return false;
    }
    struct stat info;
    if (::fstat(fd, &info) == 0 && static_cast<uint64_t>(info.st_size) != size) {
        error = "Abbild '" + path + "' hat " + std::to_string(info.st_size) + " Bytes, der Baustein aber " +
                std::to_string(size) + " Bytes";
        return false;
    }
    if (ReadAll(fd, memory.bytes.data(), size))
        return true;
    error = CannotRead(path);
    return false;
}

bool PrepareImageTarget(const std::string& image, ImageTarget& target, std::string& error)
{
    char* resolved = ::realpath(image.c_str(), nullptr);
    target.path = resolved ? resolved : image;
    std::free(resolved);
    struct stat info;
    if (::stat(target.path.c_str(), &info) == 0)
        target.mode = info.st_mode & 07777;
    // A mode without any write bit is the user's word, also for root.
    bool writable = (target.mode & 0222) != 0 && ::access(target.path.c_str(), W_OK) == 0;
    if (!writable) {
        error = "Abbild '" + image + "' ist schreibgeschützt; der Lauf würde es ändern";
        return false;
    }
    size_t slash = target.path.rfind('/');
    std::string folder = slash == std::string::npos ? "." : target.path.substr(0, slash == 0 ? 1 : slash);
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        error = "Abbild '" + image + "' kann nicht gesichert werden: im Ordner '" + folder +
                "' lässt sich keine Datei anlegen (" + std::strerror(errno) + ")";
        return false;
    }
    target.tempPath = target.path + ".brenner-" + std::to_string(::getpid()) + "-0";
    return true;
}

int SaveImageAtomically(ImageTarget& target, const uint8_t* bytes, size_t size)
{
    char* digit = &target.tempPath[target.tempPath.size() - 1];
    int fd = -1;
    for (*digit = '0'; *digit <= '9'; ++*digit) {
        fd = ::open(target.tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST)
            break;
    }
    if (fd < 0)
        return errno;
    bool written = ::fchmod(fd, target.mode) == 0 && WriteAll(fd, bytes, size);
    int failure = written ? 0 : (errno ? errno : EIO);
    if (::close(fd) != 0 && failure == 0)
        failure = errno;
    if (failure == 0 && ::rename(target.tempPath.c_str(), target.path.c_str()) != 0)
        failure = errno;
    if (failure != 0)
        ::unlink(target.tempPath.c_str());
    return failure;
}

} // namespace sim
