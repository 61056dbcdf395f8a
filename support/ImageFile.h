#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

// Opening, reading and writing the image files of the flash and EPROM
// actions, with the messages the user sees when that fails.

// Opens a file for reading; null for a folder, as for a missing file.
std::FILE* OpenReadableFile(const char* fileName);

// Opens an image with the fopen mode ("rb" to read, "w+b" to create); a file
// that cannot be opened, or a folder, is reported.
std::FILE* OpenImage(const char* fileName, const char* mode);

// "Fehler beim Lesen der Datei".
void ReportReadError(const char* fileName);

// Reads up to size bytes; a read error is reported and gives false.
bool ReadImage(std::FILE* file, const char* fileName, void* buffer, std::size_t size, std::size_t& got);

// Reads the first limit bytes of an image (all of a shorter one) and gives
// its size (of a device: the bytes read); false, reported, when it cannot be
// opened or read, or is a pipe, which could not be read again.
bool LoadImage(const char* fileName, std::size_t limit, std::vector<uint8_t>& bytes, uint64_t& fileBytes);

// Closes an image that was written; false, with the message, when a byte did
// not reach the file (written false: the caller already saw a write fail).
bool CloseWrittenImage(std::FILE* file, const char* fileName, bool written);
