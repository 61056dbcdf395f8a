#include "support/TqArgument.h"

#include "support/NumberText.h"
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
    uint32_t number = 0;
    isNumber = ReadNumber(text, static_cast<uint32_t>(maxValue), number);
    intValue = isNumber ? static_cast<int32_t>(number) : 0;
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
