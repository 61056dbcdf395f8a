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
    // False when the last value given cannot stand for this option.
    virtual bool ValueAccepted() const { return true; }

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

// An option whose value is also read as a number (support/NumberText.h); a
// value that is none, or is above maxValue, is not accepted and reads as 0.
class TqIntArgument : public TqStringArgument {
public:
    using TqStringArgument::TqStringArgument;

    void SetValue(const char* text) override;
    bool ValueAccepted() const override { return isNumber; }

    int32_t intValue = 0;
    int32_t maxValue = INT32_MAX;

private:
    bool isNumber = true;
};

// An option without a value; it is set by the value "YES" only.
class TqFlagArgument : public TqStringArgument {
public:
    TqFlagArgument(TqArguments* owner, const char* name, const char* alias, const char* helpText);

    void SetValue(const char* text) override;
};
