#pragma once

#include <cstddef>
#include <string>

// The file a bus trace goes to. Text collects in a buffer that is written
// with plain write calls, so that a signal handler can still write it out.
class TraceFile {
public:
    TraceFile() = default;
    TraceFile(const TraceFile&) = delete;
    TraceFile& operator=(const TraceFile&) = delete;
    // Writes what is buffered and closes the file.
    ~TraceFile() { Close(); }

    // Creates or empties the file; false with a message when it cannot be.
    bool Create(const std::string& path, std::string& error);
    bool IsOpen() const { return fd >= 0; }
    // Text longer than the buffer is written in pieces.
    void Put(const char* text, size_t length);
    // Writes what is buffered; async-signal-safe.
    void Flush();
    // Writes what is buffered and closes the file; async-signal-safe.
    void Close();
    // The errno of the first write that failed (a full disk), 0 if none.
    int Failure() const { return failure; }
    const std::string& Path() const { return path; }

private:
    // About 2000 trace lines between two writes.
    static constexpr size_t kCapacity = 1 << 16;
    int fd = -1;
    int failure = 0;
    std::string path;
    size_t used = 0;
    char buffer[kCapacity];
};
