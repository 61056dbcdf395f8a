#include "sim/ImageFile.h"

#include "platform/WriteAll.h"

#include <cerrno>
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

int SaveImageAtomically(const char* path, const char* tempPath, const uint8_t* bytes, size_t size)
{
    int fd = ::open(tempPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno;
    bool written = WriteAll(fd, bytes, size);
    int failure = written ? 0 : (errno ? errno : EIO);
    if (::close(fd) != 0 && failure == 0)
        failure = errno;
    if (failure == 0 && ::rename(tempPath, path) != 0)
        failure = errno;
    if (failure != 0)
        ::unlink(tempPath);
    return failure;
}

} // namespace sim
