#pragma once

#include "support/TqList.h"
#include "support/TqString.h"

#include <cstdint>

class TqArguments;

enum TqPresence : uint16_t { Optional = 1, Mandatory = 2 };
enum TqParamKind : uint16_t { NoParam = 0, OptionalParam = 1, RequiredParam = 2 };

// A command-line option whose value is a text. Building it appends it to its
// owner's option list; it is destroyed only together with its owner.
class TqStringArgument {
public:
    TqStringArgument(TqArguments* owner, const char* name, const char* alias, const char* helpText,
                     const char* valueName, TqPresence presence, TqParamKind paramKind);
    TqStringArgument(const TqStringArgument&) = delete;
    TqStringArgument& operator=(const TqStringArgument&) = delete;
    virtual ~TqStringArgument() = default;

    virtual void SetValue(const char* text);

    // True when the text is exactly the name or the alias.
    bool Matches(const char* text) const;

    TqArguments* owner;
    int32_t isSet = 0;
    TqString value;
    TqString name;
    TqString alias;
    TqString helpText;
    TqString valueName;
    TqPresence presence;
    TqParamKind paramKind;
    TqList<TqStringArgument> requiresList;
    TqList<TqStringArgument> excludesList;
    TqList<TqStringArgument> oneOfList;
};

// An option whose value is also read as a decimal number.
class TqIntArgument : public TqStringArgument {
public:
    using TqStringArgument::TqStringArgument;

    void SetValue(const char* text) override;

    int32_t intValue = 0;
};

// An option without a value; it is set by the value "YES" only.
class TqFlagArgument : public TqStringArgument {
public:
    TqFlagArgument(TqArguments* owner, const char* name, const char* alias, const char* helpText);

    void SetValue(const char* text) override;
};

// Decimal reading: leading white space, an optional sign, digits up to the
// first non-digit; 0 without digits; saturated to the 32-bit range.
int32_t ReadDecimal(const char* text);
