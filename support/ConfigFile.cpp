#include "support/ConfigFile.h"

#include "support/ImageFile.h"
#include "support/TqArguments.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool StartsKey(char c) { return IsLetter(c) || c == '_'; }
bool ContinuesKey(char c) { return StartsKey(c) || (c >= '0' && c <= '9'); }

const char* SkipBlanks(const char* text)
{
    while (IsBlank(*text))
        ++text;
    return text;
}

// Reads one line without its line end into the buffer; characters that do not
// fit are skipped up to the end of the line. False at the end of the file and
// for a line that does not end within budget bytes of the file.
bool ReadLine(std::FILE* file, char* line, size_t size, size_t& budget)
{
    size_t used = 0;
    int c;
    do {
        if (budget == 0)
            return false;
        --budget;
        c = std::getc(file);
        if (c != EOF && c != '\n' && used + 1 < size)
            line[used++] = static_cast<char>(c);
    } while (c != EOF && c != '\n');
    if (c == EOF && used == 0)
        return false;
    if (used > 0 && line[used - 1] == '\r')
        --used;
    line[used] = '\0';
    return true;
}

// The value after the first '=' behind the key: blanks and tabs skipped, up to
// the next blank, tab or line end.
bool CopyValue(const char* afterKey, char* buffer, size_t size)
{
    const char* equals = std::strchr(afterKey, '=');
    if (!equals)
        return false;
    const char* value = SkipBlanks(equals + 1);
    size_t count = std::strcspn(value, " \t");
    if (count == 0)
        return false;
    if (count > size - 1)
        count = size - 1;
    std::memcpy(buffer, value, count);
    buffer[count] = '\0';
    return true;
}

} // namespace

bool FileExists(const char* fileName)
{
    std::FILE* file = OpenReadableFile(fileName);
    if (!file)
        return false;
    std::fclose(file);
    return true;
}

bool MatchConfigKey(const char* line, const char* key, const char** keyEnd)
{
    const char* start = SkipBlanks(line);
    if (!StartsKey(*start))
        return false;
    const char* end = start + 1;
    while (ContinuesKey(*end))
        ++end;
    size_t length = static_cast<size_t>(end - start);
    if (std::strlen(key) != length || std::strncmp(start, key, length) != 0)
        return false;
    *keyEnd = end;
    return true;
}

bool LookupConfigValue(const char* fileName, const char* key, char* buffer, size_t size)
{
    if (size == 0)
        return false;
    std::FILE* file = OpenReadableFile(fileName);
    if (!file)
        return false;
    char line[kConfigBufferSize];
    const char* keyEnd = nullptr;
    bool found = false;
    size_t budget = kConfigReadLimit;
    while (ReadLine(file, line, sizeof line, budget))
        if (MatchConfigKey(line, key, &keyEnd)) {
            // Only the first line with the key counts, with or without a value.
            found = CopyValue(keyEnd, buffer, size);
            break;
        }
    std::fclose(file);
    return found;
}

const char* TqArguments::HomeDirectory() const
{
    static const char kHome[] = "HOME=";
    for (char** entry = envp; entry && *entry && **entry; ++entry)
        if (std::strncmp(*entry, kHome, sizeof kHome - 1) == 0)
            return *entry + sizeof kHome - 1;
    return nullptr;
}

TqString TqArguments::ConfigFileName() const
{
    if (rcOption && rcOption->isSet)
        return rcOption->value;
    TqString fileName = ProgramBaseName() + ".rc";
    if (FileExists(fileName.Text()))
        return fileName;
    if (const char* home = HomeDirectory()) {
        TqString inHome = (TqString(home) + "/") + fileName.Text();
        if (FileExists(inHome.Text()))
            return inHome;
    }
    return TqString("/etc/") + fileName.Text();
}

// Fills every option still unset from the configuration file, then insists on
// the mandatory ones.
bool TqArguments::ApplyConfigFile()
{
    std::unique_ptr<char[]> value(new (std::nothrow) char[kConfigBufferSize]);
    for (TqStringArgument* option : arguments) {
        if (option->isSet)
            continue;
        TqString fileName = ConfigFileName();
        bool gotValue = value && FileExists(fileName.Text()) &&
                        LookupConfigValue(fileName.Text(), option->name.Text(), value.get(), kConfigBufferSize);
        if (gotValue) {
            if (!GiveValue(*option, value.get()))
                return false;
        } else if (option->presence == Mandatory) {
            SetError(ErrMissingOption, TqString("Option muss angegeben werden: ") + option->name.Text());
            return false;
        }
    }
    return true;
}
