#include "platform/TraceFile.h"

#include "platform/WriteAll.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

bool TraceFile::Create(const std::string& path, std::string& error)
{
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    this->path = path;
    if (fd >= 0)
        return true;
    error = "Trace-Datei '" + path + "' kann nicht angelegt werden: " + std::strerror(errno);
    return false;
}

// Pieces go into the buffer whole where they fit.
void TraceFile::Put(const char* text, size_t length)
{
    if (kCapacity - used < length)
        Flush();
    while (length > 0) {
        size_t part = length < kCapacity - used ? length : kCapacity - used;
        std::memcpy(buffer + used, text, part);
        used += part;
        text += part;
        length -= part;
        if (length > 0)
            Flush();
    }
}

void TraceFile::Flush()
{
    if (!WriteAll(fd, buffer, used) && failure == 0)
        failure = errno ? errno : EIO;
    used = 0;
}

void TraceFile::Close()
{
    if (fd < 0)
        return;
    Flush();
    ::close(fd);
    fd = -1;
}
