#pragma once

#include <cstddef>
#include <cstdint>

// Heap string with an exact-size buffer of its own. An operation that cannot
// allocate leaves the string as it was; a construction or copy that cannot
// allocate gives length 0 and no buffer. Longer texts are cut to 65535 characters.
class TqString {
public:
    TqString();
    TqString(const char* source);
    // The first count characters of the source (fewer if it ends before).
    TqString(const char* source, size_t count);
    TqString(const TqString& other);
    TqString& operator=(const TqString& other);
    ~TqString();

    TqString& operator+=(const char* tail);
    TqString& operator+=(char character);
    TqString& operator+=(const TqString& other);
    TqString operator+(const char* tail) const;

    bool operator==(const char* other) const;
    bool operator!=(const char* other) const { return !(*this == other); }

    // The characters, or the empty text when there is no buffer.
    const char* Text() const { return text ? text : ""; }

    uint16_t length = 0;
    char* text = nullptr;

private:
    void Append(const char* tail, size_t count);
};
