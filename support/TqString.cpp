#include "support/TqString.h"

#include <cstring>
#include <new>

namespace {

constexpr size_t kMaxLength = 0xFFFF;

// A fresh buffer holding count characters of the source and the terminator.
char* CopyOf(const char* source, size_t count)
{
    char* buffer = new (std::nothrow) char[count + 1];
    if (!buffer)
        return nullptr;
    std::memcpy(buffer, source, count);
    buffer[count] = '\0';
    return buffer;
}

} // namespace

TqString::TqString() : TqString("") {}

TqString::TqString(const char* source) : TqString(source, kMaxLength) {}

TqString::TqString(const char* source, size_t count)
{
    if (!source)
        source = "";
    size_t used = strnlen(source, count < kMaxLength ? count : kMaxLength);
    text = CopyOf(source, used);
    if (text)
        length = static_cast<uint16_t>(used);
}

TqString::TqString(const TqString& other) : TqString(other.Text(), other.length) {}

TqString& TqString::operator=(const TqString& other)
{
    if (this == &other)
        return *this;
    char* buffer = CopyOf(other.Text(), other.length);
    if (!buffer)
        return *this;
    delete[] text;
    text = buffer;
    length = other.length;
    return *this;
}

TqString::~TqString() { delete[] text; }

void TqString::Append(const char* tail, size_t count)
{
    if (count == 0 || length + count > kMaxLength)
        return;
    size_t grown = length + count;
    char* buffer = new (std::nothrow) char[grown + 1];
    if (!buffer)
        return;
    std::memcpy(buffer, Text(), length);
    std::memcpy(buffer + length, tail, count);
    buffer[grown] = '\0';
    delete[] text;
    text = buffer;
    length = static_cast<uint16_t>(grown);
}

TqString& TqString::operator+=(const char* tail)
{
    if (tail)
        Append(tail, std::strlen(tail));
    return *this;
}

TqString& TqString::operator+=(char character)
{
    Append(&character, 1);
    return *this;
}

TqString& TqString::operator+=(const TqString& other)
{
    Append(other.Text(), other.length);
    return *this;
}

TqString TqString::operator+(const char* tail) const
{
    TqString joined(*this);
    joined += tail;
    return joined;
}

bool TqString::operator==(const char* other) const { return std::strcmp(Text(), other ? other : "") == 0; }
