#pragma once

#include <string>

namespace sim {

// An exclusive lock on the board file for the length of a run; a second run
// on the same file is refused at once instead of waiting.
class BoardLock {
public:
    BoardLock() = default;
    BoardLock(const BoardLock&) = delete;
    BoardLock& operator=(const BoardLock&) = delete;
    ~BoardLock();

    bool Acquire(const std::string& path, std::string& error);

private:
    int fd = -1;
};

} // namespace sim
