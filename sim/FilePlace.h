#pragma once

#include <string>
#include <sys/stat.h>
#include <sys/types.h>

namespace sim {

// Where a file name leads: the file itself when it exists, else the name in
// its folder. Two names of one file (links, other spellings) give one place.
struct FilePlace {
    dev_t device = 0;
    ino_t inode = 0;
    std::string missingName; // last part of the name of a missing file

    bool operator==(const FilePlace& other) const
    {
        return device == other.device && inode == other.inode && missingName == other.missingName;
    }
};

// Refuses what is not a regular file (a folder, a FIFO, a device) with a
// message that says what it is; what names the file ("Abbild").
bool CheckRegularFile(const struct stat& info, const std::string& path, const char* what, std::string& error);

// Finds the place of a file that may be missing; a name that is not a regular
// file, or a missing file whose folder is missing, is refused.
bool LocateFile(const std::string& path, const char* what, FilePlace& place, std::string& error);

} // namespace sim
