#pragma once

#include "sim/BoardLock.h"
#include "sim/ChipModel.h"

#include <cstddef>
#include <string>

namespace sim {

// Loads a chip image of exactly size bytes and holds it locked in lock for
// the run. A missing file is created at once with an erased chip (0xFF), so
// that a file that could not be saved shows before the run does anything.
// A file of another size is refused with a message naming both sizes.
bool LoadImage(const std::string& path, uint32_t size, ChipMemory& memory, BoardLock& lock, std::string& error);

// Writes the bytes to tempPath and renames it to path, so that the image is
// either the old or the new one. Uses only async-signal-safe calls.
// Returns 0 or the errno of the failing step.
int SaveImageAtomically(const char* path, const char* tempPath, const uint8_t* bytes, size_t size);

} // namespace sim
