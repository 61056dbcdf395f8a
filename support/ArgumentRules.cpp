#include "support/TqArguments.h"

namespace {

using RuleList = TqList<TqStringArgument> TqStringArgument::*;

// Joins two options in one kind of rule list and closes the relation: every
// option already linked to either of them ends up listing all the others.
void Link(RuleList list, TqStringArgument* option, TqStringArgument* other)
{
    TqList<TqStringArgument>& links = option->*list;
    if (option == other || links.Find(other))
        return;
    links.Append(other);
    // Nodes appended while walking are visited as well.
    for (TqListNode* node = links.head; node; node = node->next) {
        TqStringArgument* linked = TqList<TqStringArgument>::ElementOf(node);
        Link(list, linked, option);
        Link(list, linked, other);
    }
}

} // namespace

void TqArguments::Requires(TqStringArgument& option, TqStringArgument& required)
{
    option.requiresList.Append(&required);
}

void TqArguments::Excludes(TqStringArgument& first, TqStringArgument& second)
{
    Link(&TqStringArgument::excludesList, &first, &second);
}

void TqArguments::AtLeastOneOf(TqStringArgument& first, TqStringArgument& second)
{
    Link(&TqStringArgument::oneOfList, &first, &second);
}

// Tests each option in declaration order: its requirements, then its
// exclusions, then its group; the first violation is the error.
bool TqArguments::CheckRules()
{
    for (const TqStringArgument* option : arguments) {
        for (const TqStringArgument* required : option->requiresList)
            if (option->isSet && !required->isSet) {
                SetError(ErrMissingOption, (TqString("Option: ") + option->name.Text() + " erfordert auch Option: ") +
                                               required->name.Text());
                return false;
            }
        for (const TqStringArgument* excluded : option->excludesList)
            if (option->isSet && excluded->isSet) {
                SetError(ErrConflict,
                         (TqString("Option: ") + option->name.Text() + " kann nicht verwendet werden mit Option: ") +
                             excluded->name.Text());
                return false;
            }
        if (option->isSet || !option->oneOfList.head)
            continue;
        TqString names = option->name;
        bool anySet = false;
        for (const TqStringArgument* member : option->oneOfList) {
            (names += ' ') += member->name;
            anySet = anySet || member->isSet;
        }
        if (!anySet) {
            SetError(ErrNoneOfGroup, TqString("Wenigstens eine der Optionen müssen angegeben werden: ") + names.Text());
            return false;
        }
    }
    return true;
}
