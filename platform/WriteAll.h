#pragma once

#include <cstddef>

// Writes all size bytes to the file descriptor, going on after an
// interruption by a signal; false when the system refuses. Safe to call from
// a signal handler.
bool WriteAll(int fd, const void* data, std::size_t size);
