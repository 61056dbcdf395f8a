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

// Where a changed image is saved: the file that the image's name leads to
// (through symbolic links), with the mode it has, through a temporary file
// of a name no other file has in its folder.
struct ImageTarget {
    std::string path;     // the file itself, links followed
    std::string tempPath; // its last character is a digit that the save counts up on a collision
    unsigned mode = 0666;
};

// Finds the target of an image that a run may change; refuses an image that
// the user may not write (read-only) and one whose folder takes no new file.
bool PrepareImageTarget(const std::string& image, ImageTarget& target, std::string& error);

// Writes the bytes to a new temporary file next to the target and renames it
// to the target, so that the image is either the old or the new one; never
// opens an existing file for writing. Uses only async-signal-safe calls.
// Returns 0 or the errno of the failing step.
int SaveImageAtomically(ImageTarget& target, const uint8_t* bytes, size_t size);

} // namespace sim
