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
    isNumber = *text != '\0' && ReadInteger(text, intValue) && intValue <= maxValue;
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
    if (*text == '\0')
        return true;
    if (*text == '+')
        ++text;
    int base = 10;
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text += 2;
    }
    if (DigitValue(*text, base) < 0)
        return false;
    int64_t magnitude = 0;
    for (int digit; (digit = DigitValue(*text, base)) >= 0; ++text) {
        magnitude = magnitude * base + digit;
        if (magnitude > INT32_MAX)
            return false;
    }
    if (*text != '\0')
        return false;
    value = static_cast<int32_t>(magnitude);
    return true;
}
