#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

// Opening and reading the image files of the flash actions and the
// configuration file, with the messages the user sees when that fails. Only
// regular files are read, and opening one never waits (a FIFO has no writer).

// Opens a regular file for reading; null for anything else, as for a missing
// file.
std::FILE* OpenReadableFile(const char* fileName);

// Opens an image for reading; a file that is missing, a folder, a pipe or a
// device is reported.
std::FILE* OpenImage(const char* fileName);

// "Fehler beim Lesen der Datei".
void ReportReadError(const char* fileName);

// Reads up to size bytes; a read error is reported and gives false.
bool ReadImage(std::FILE* file, const char* fileName, void* buffer, std::size_t size, std::size_t& got);

// Reads the first limit bytes of an image (all of a shorter one) and gives
// its size; false, reported, when it cannot be opened or read.
bool LoadImage(const char* fileName, std::size_t limit, std::vector<uint8_t>& bytes, uint64_t& fileBytes);
