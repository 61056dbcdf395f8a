#pragma once

#include <cstddef>

// Size of the line buffer and of the value buffer of a configuration lookup.
constexpr size_t kConfigBufferSize = 8192;
// A lookup reads no more of a configuration file than this; lines after it
// are not looked at.
constexpr size_t kConfigReadLimit = 1 << 20;

// True when the file is a regular file that can be opened for reading.
bool FileExists(const char* fileName);

// The value of the first line of the file that defines the key, copied into the
// buffer (at most size - 1 characters and the terminator). False when the file
// cannot be read, no line defines the key, or that line has no '=' or no value.
bool LookupConfigValue(const char* fileName, const char* key, char* buffer, size_t size);

// Whether the line defines the key: blanks and tabs, then an identifier equal
// to the key. On a match keyEnd points just after the key.
bool MatchConfigKey(const char* line, const char* key, const char** keyEnd);
