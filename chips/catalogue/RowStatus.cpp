#include "chips/catalogue/RowStatus.h"

std::vector<const char*> UnconfirmedFactNames(FactSet confirmed)
{
    struct Named {
        FactSet fact;
        const char* name;
    };
    static const Named kNames[] = {
        {kCodes, "Kennungen"}, {kSize, "Größe"}, {kLayout, "Löschaufteilung"}, {kTimings, "Zeiten"}};
    std::vector<const char*> names;
    for (const Named& named : kNames)
        if ((confirmed & named.fact) == 0)
            names.push_back(named.name);
    return names;
}

std::string UnconfirmedFacts(FactSet confirmed)
{
    std::vector<const char*> names = UnconfirmedFactNames(confirmed);
    std::string text;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            text += i + 1 == names.size() ? " und " : ", ";
        text += std::string("die ") + names[i]; // every fact's name is feminine or plural
    }
    return text;
}
