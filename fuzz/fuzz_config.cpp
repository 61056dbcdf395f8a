// The input as a configuration file: direct key lookups with buffers of
// several sizes, key matching line by line, and the program's option set
// filling its options from the file named by -rc and from the one it finds
// in the working folder.

#include "cli/Flash3Args.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzScratch.h"
#include "support/ConfigFile.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The working folder's configuration file of a program called "brenner".
const char kFileName[] = "brenner.rc";

std::string homeEntry;

bool WriteFile(const uint8_t* data, size_t size)
{
    std::FILE* file = std::fopen(kFileName, "wb");
    if (!file)
        return false;
    bool written = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

// The identifier the input starts with, after blanks, or "port".
std::string FirstKey(const uint8_t* data, size_t size)
{
    size_t start = 0;
    while (start < size && (data[start] == ' ' || data[start] == '\t'))
        ++start;
    size_t end = start;
    while (end < size && (std::isalnum(data[end]) || data[end] == '_'))
        ++end;
    if (end == start)
        return "port";
    return std::string(reinterpret_cast<const char*>(data) + start, end - start);
}

// A value that fits the buffer is the full value cut to size - 1 characters,
// never empty and free of blanks and tabs.
void CheckLookups(const std::string& key)
{
    static char full[kConfigBufferSize];
    bool found = LookupConfigValue(kFileName, key.c_str(), full, sizeof full);
    FuzzCheck(!found || (full[0] != '\0' && !std::strpbrk(full, " \t")), "value is one word");
    for (size_t size : {size_t{0}, size_t{1}, size_t{2}, size_t{5}}) {
        char small[8];
        std::memset(small, '#', sizeof small);
        bool smallFound = LookupConfigValue(kFileName, key.c_str(), small, size);
        FuzzCheck(smallFound == (found && size > 0), "buffer size does not change the outcome");
        FuzzCheck(std::all_of(small + size, small + sizeof small, [](char c) { return c == '#'; }),
                  "lookup stays inside its buffer");
        if (smallFound)
            FuzzCheck(std::memchr(small, '\0', size) && std::strncmp(small, full, size - 1) == 0,
                      "small buffer holds the start of the value");
    }
}

void CheckMatches(const uint8_t* data, size_t size, const std::string& key)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        const char* keyEnd = nullptr;
        if (MatchConfigKey(line.c_str(), key.c_str(), &keyEnd)) {
            const char* lineStart = line.c_str();
            FuzzCheck(keyEnd >= lineStart + key.size() && keyEnd <= lineStart + std::strlen(lineStart),
                      "key end inside the line");
            FuzzCheck(std::strncmp(keyEnd - key.size(), key.c_str(), key.size()) == 0, "key just before its end");
        }
        start = end + 1;
    }
}

bool SameOption(const TqStringArgument& first, const TqStringArgument& second)
{
    return first.isSet == second.isSet && first.value == second.value.Text();
}

// Where an rc line of the file sends the later lookups of a set that found
// the file by itself: true when that stays inside the scratch folder.
bool RcLineStaysHere(std::string& target)
{
    char value[kConfigBufferSize];
    target = LookupConfigValue(kFileName, "rc", value, sizeof value) ? value : kFileName;
    return target.find('/') == std::string::npos;
}

// Naming the file with -rc and finding it in the working folder must fill
// the options alike, unless an rc line in the file names another file.
void CheckOptionSet()
{
    char program[] = "brenner";
    char rc[] = "-rc";
    char file[sizeof kFileName];
    std::memcpy(file, kFileName, sizeof kFileName);
    char* named[] = {program, rc, file, nullptr};
    char* plain[] = {program, nullptr};
    char* envp[] = {homeEntry.data(), nullptr};

    Flash3Args withRc(3, named, envp);
    bool acceptedWithRc = withRc.Parse();
    FuzzCheck(acceptedWithRc == (withRc.code == 0), "result matches the error code");
    std::string target;
    if (!RcLineStaysHere(target))
        return;
    Flash3Args found(1, plain, envp);
    bool acceptedFound = found.Parse();
    if (target != kFileName)
        return;
    FuzzCheck(acceptedWithRc == acceptedFound, "same outcome with and without -rc");
    FuzzCheck(withRc.code == found.code && withRc.message == found.message.Text(), "same message");
    TqList<TqStringArgument>::Iterator other = found.arguments.begin();
    for (const TqStringArgument* option : withRc.arguments) {
        if (option != withRc.rcOption)
            FuzzCheck(SameOption(*option, **other), "same option values");
        ++other;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    homeEntry = "HOME=" + FuzzScratchFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InScratchFolder here;
    if (!WriteFile(data, size)) {
        std::perror(kFileName);
        std::abort();
    }
    std::string key = FirstKey(data, size);
    CheckLookups(key);
    CheckMatches(data, size, key);
    CheckOptionSet();
    return 0;
}
