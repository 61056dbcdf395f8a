#include "support/TqArgument.h"

#include "support/TqArguments.h"

#include <cstdint>

TqStringArgument::TqStringArgument(TqArguments* owner, const char* name, const char* alias,
                                   const char* helpText, const char* valueName, TqPresence presence,
                                   TqParamKind paramKind)
    : owner(owner), name(name), alias(alias), helpText(helpText), valueName(valueName),
      presence(presence), paramKind(paramKind)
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
    intValue = ReadDecimal(text);
}

TqFlagArgument::TqFlagArgument(TqArguments* owner, const char* name, const char* alias,
                               const char* helpText)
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
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

int32_t ReadDecimal(const char* text)
{
    while (IsWhiteSpace(*text))
        ++text;
    bool negative = *text == '-';
    if (*text == '-' || *text == '+')
        ++text;
    // Past 2^31 every further digit only saturates, so stop growing there.
    constexpr int64_t kLimit = int64_t{INT32_MAX} + 1;
    int64_t magnitude = 0;
    for (; IsDigit(*text); ++text)
        if (magnitude <= kLimit)
            magnitude = magnitude * 10 + (*text - '0');
    if (negative)
        return magnitude >= kLimit ? INT32_MIN : static_cast<int32_t>(-magnitude);
    return magnitude > INT32_MAX ? INT32_MAX : static_cast<int32_t>(magnitude);
}
