#include "support/TqArgument.h"

#include "support/TqArguments.h"

#include <cstdint>

TqStringArgument::TqStringArgument(TqArguments* owner, const char* name, const char* alias, const char* helpText,
                                   const char* valueName, TqPresence presence, TqParamKind paramKind)
    : owner(owner), name(name), alias(alias), helpText(helpText), valueName(valueName), presence(presence),
      paramKind(paramKind)
{
    if (owner)
        owner->arguments.Append(this);
}

void TqStringArgument::SetValue(const char* text)
{
    isSet = 1;
    value = text;
}

bool TqStringArgument::Matches(const char* text) const { return name == text || alias == text; }

void TqIntArgument::SetValue(const char* text)
{
    TqStringArgument::SetValue(text);
    isNumber = ReadInteger(text, intValue);
}

TqFlagArgument::TqFlagArgument(TqArguments* owner, const char* name, const char* alias, const char* helpText)
    : TqStringArgument(owner, name, alias, helpText, "", Optional, NoParam)
{
}

void TqFlagArgument::SetValue(const char* text)
{
    value = text;
    isSet = value == "YES" ? 1 : 0;
}

namespace {

bool IsWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Value of the digit in the base, or -1.
int DigitValue(char c, int base)
{
    int value = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : -1;
    return value < base ? value : -1;
}

} // namespace

bool ReadInteger(const char* text, int32_t& value)
{
    value = 0;
    while (IsWhiteSpace(*text))
        ++text;
    if (*text == '\0')
        return true;
    bool negative = *text == '-';
    if (*text == '-' || *text == '+')
        ++text;
    int base = 10;
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text += 2;
    }
    if (DigitValue(*text, base) < 0)
        return false;
    // Past 2^31 every further digit only saturates, so stop growing there.
    constexpr int64_t kLimit = int64_t{INT32_MAX} + 1;
    int64_t magnitude = 0;
    for (int digit; (digit = DigitValue(*text, base)) >= 0; ++text)
        if (magnitude <= kLimit)
            magnitude = magnitude * base + digit;
    if (*text != '\0')
        return false;
    if (negative)
        value = magnitude >= kLimit ? INT32_MIN : static_cast<int32_t>(-magnitude);
    else
        value = magnitude > INT32_MAX ? INT32_MAX : static_cast<int32_t>(magnitude);
    return true;
}
