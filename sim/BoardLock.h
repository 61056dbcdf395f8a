#pragma once

#include <string>

namespace sim {

// An exclusive lock on one of the board's files, the board file or an image,
// for the length of a run; a second run naming the same file is refused at
// once instead of waiting. Only regular files are opened, never by blocking.
class BoardLock {
public:
    BoardLock() = default;
    BoardLock(const BoardLock&) = delete;
    BoardLock& operator=(const BoardLock&) = delete;
    ~BoardLock();

    // Opens the board file for reading and locks it.
    bool Acquire(const std::string& path, std::string& error);
    // Opens an image for reading and locks it; a missing image is created
    // empty for reading and writing, and created says so.
    bool AcquireImage(const std::string& path, bool& created, std::string& error);
    int Descriptor() const { return fd; }
    // Whether a run holds the lock of the regular file at path: the board
    // file or an image of this run or of another one.
    static bool HeldByARun(const std::string& path);

private:
    bool OpenRegular(const std::string& path, const char* what, std::string& error);
    bool Lock(const std::string& path, const char* what, std::string& error);

    int fd = -1;
};

} // namespace sim
