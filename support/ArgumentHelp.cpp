#include "support/TqArguments.h"

#include <cstdio>

namespace {

constexpr size_t kOptionColumnWidth = 25;
constexpr const char* kColumnPadding = "                                  "; // 34 blanks

// "-alias|name" without the leading '-'.
TqString AliasAndName(const TqStringArgument& option)
{
    TqString text;
    if (option.alias.length)
        (text += option.alias) += '|';
    return text += option.name;
}

// " [value]", " value" or nothing, by the kind of parameter.
TqString ValuePart(const TqStringArgument& option)
{
    switch (option.paramKind) {
    case OptionalParam:
        return (TqString(" [") + option.valueName.Text()) + "]";
    case RequiredParam:
        return TqString(" ") + option.valueName.Text();
    case NoParam:
        break;
    }
    return TqString();
}

TqString UsageItem(const TqStringArgument& option)
{
    bool optional = option.presence == Optional;
    TqString item(optional ? " [-" : " -");
    (item += AliasAndName(option)) += ValuePart(option);
    if (optional)
        item += ']';
    return item;
}

// The option column, padded and cut to its width, then the help text.
TqString HelpLine(const TqStringArgument& option)
{
    TqString column("-");
    ((column += AliasAndName(option)) += ValuePart(option)) += kColumnPadding;
    TqString line(column.Text(), kOptionColumnWidth);
    return (line += option.helpText) += '\n';
}

} // namespace

TqString TqArguments::UsageLine() const
{
    TqString line = ProgramBaseName();
    for (const TqStringArgument* option : arguments)
        line += UsageItem(*option);
    return line;
}

void TqArguments::PrintUsage() const { std::printf("%s\n", UsageLine().Text()); }

void TqArguments::PrintHelp() const
{
    std::printf("%s ", description.Text());
    std::printf("%s\n", versionText.Text());
    if (!quietOption || !quietOption->isSet) {
        PrintUsage();
        std::printf("\n");
    }
    std::printf("\n%s:\n\n", "Parameter");
    for (const TqStringArgument* option : arguments)
        std::fputs(HelpLine(*option).Text(), stdout);
}
