#include "tests/docs/ChipTables.h"

#include "chips/catalogue/Catalogue.h"

#include <algorithm>
#include <bitset>
#include <cstring>
#include <strings.h>
#include <vector>

namespace {

// The types of one maker whose rows confirm the same facts, in catalogue order.
struct Group {
    std::string maker;
    FactSet confirmed;
    std::vector<std::string> names;
};

// The maker as the tables show it: the catalogue's vendor text, shortened
// where a maker is known by a short name.
std::string Maker(const char* vendor)
{
    static const char* const kShort[][2] = {{"Advanced Micro Devices", "AMD"}, {"AMIC Technology, Inc.", "AMIC"},
                                            {"EON Silicon Devices", "EON"},    {"Silicon Storage Technology", "SST"},
                                            {"STMicroelectronics", "ST"},      {"Winbond/AE", "Winbond"}};
    for (const auto& entry : kShort)
        if (std::strcmp(vendor, entry[0]) == 0)
            return entry[1];
    return vendor;
}

// A top and a bottom boot type that follow each other as one name: "X...T",
// "X...B" gives "X...T/B".
void AddName(std::vector<std::string>& names, const std::string& name)
{
    if (!names.empty()) {
        std::string& last = names.back();
        if (last.size() == name.size() && last.back() == 'T' && name.back() == 'B' &&
            last.compare(0, last.size() - 1, name, 0, name.size() - 1) == 0) {
            last += "/B";
            return;
        }
    }
    names.push_back(name);
}

// Makers in alphabetical order; each maker's fully confirmed types first,
// then the others by how many facts a datasheet confirms.
std::vector<Group> Groups()
{
    std::vector<Group> groups;
    for (const CatalogueRow& row : kCatalogue) {
        std::string maker = Maker(row.vendor);
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&](const Group& g) { return g.maker == maker && g.confirmed == row.confirmed; });
        if (group == groups.end())
            group = groups.insert(groups.end(), Group{maker, row.confirmed, {}});
        AddName(group->names, row.name);
    }
    std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) {
        int byMaker = strcasecmp(a.maker.c_str(), b.maker.c_str());
        if (byMaker != 0)
            return byMaker < 0;
        return std::bitset<8>(a.confirmed).count() > std::bitset<8>(b.confirmed).count();
    });
    return groups;
}

std::string Join(const std::vector<std::string>& items)
{
    std::string text;
    for (const std::string& item : items)
        text += (text.empty() ? "" : ", ") + item;
    return text;
}

// What a row leaves unconfirmed: "none" when a datasheet confirms every fact,
// "all" when it confirms none, else the list of names.
std::string Unconfirmed(FactSet confirmed, const std::vector<std::string>& names, const char* none, const char* all)
{
    if (confirmed == kAllFacts)
        return none;
    if (confirmed == kNoFacts)
        return all;
    return Join(names);
}

std::string EnglishUnconfirmed(FactSet confirmed)
{
    static const std::pair<FactSet, const char*> kNames[] = {
        {kCodes, "codes"}, {kSize, "size"}, {kLayout, "erase layout"}, {kTimings, "timings"}};
    std::vector<std::string> names;
    for (const auto& named : kNames)
        if ((confirmed & named.first) == 0)
            names.push_back(named.second);
    return Unconfirmed(confirmed, names, "—", "everything");
}

// Text for the man page: minus signs and the German letters as groff escapes.
std::string Groff(const std::string& text)
{
    static const char* const kEscapes[][2] = {{"-", "\\-"},   {"ä", "\\(:a"}, {"ö", "\\(:o"},
                                              {"ü", "\\(:u"}, {"Ä", "\\(:A"}, {"Ö", "\\(:O"},
                                              {"Ü", "\\(:U"}, {"ß", "\\(ss"}, {"—", "\\(em"}};
    std::string out;
    for (size_t i = 0; i < text.size();) {
        bool escaped = false;
        for (const auto& escape : kEscapes) {
            size_t length = std::strlen(escape[0]);
            if (text.compare(i, length, escape[0]) == 0) {
                out += escape[1];
                i += length;
                escaped = true;
                break;
            }
        }
        if (!escaped)
            out += text[i++];
    }
    return out;
}

std::string GermanUnconfirmed(FactSet confirmed)
{
    std::vector<std::string> names;
    for (const char* name : UnconfirmedFactNames(confirmed))
        names.push_back(name);
    return Groff(Unconfirmed(confirmed, names, "—", "alles"));
}

} // namespace

std::string ReadmeChipTable()
{
    std::string text = "`brenner -f_idlist` lists the " + std::to_string(kCatalogueSize) +
                       " flash chip types with their IDs, family by\n"
                       "family; within each family the types of earlier versions come first. All are\n"
                       "5 V parts in 32-pin DIP or PLCC. The last column names the facts of a type\n"
                       "(codes, size, erase layout, timings) that no datasheet at hand confirms: they\n"
                       "come from other programs' chip tables only, and when the program finds such a\n"
                       "type it asks for a report (see [Reporting a chip](#reporting-a-chip)).\n";
    if (!kTriedOnRealBoard)
        text += "No part has been tried on a real board yet.\n";
    text += "\n| maker | types | from peers' tables only |\n|---|---|---|\n";
    for (const Group& group : Groups())
        text += "| " + group.maker + " | " + Join(group.names) + " | " + EnglishUnconfirmed(group.confirmed) + " |\n";
    return text;
}

std::string ManPageChipTable()
{
    std::string text = ".B \\-f_idlist\n"
                       "zeigt die " +
                       std::to_string(kCatalogueSize) +
                       " Flash\\-Typen mit ihren Kennungen, nach Bausteinfamilien; in\n"
                       "jeder Familie stehen die Typen fr\\(:uherer Versionen vorn.\n"
                       "Alle sind 5\\-V\\-Bausteine im 32\\-poligen DIP\\- oder PLCC\\-Geh\\(:ause.\n"
                       "Die letzte Spalte nennt, was kein vorliegendes Datenblatt best\\(:atigt\n"
                       "(Kennungen, Gr\\(:o\\(sse, L\\(:oschaufteilung, Zeiten): diese Angaben stammen nur\n"
                       "aus den Tabellen anderer Programme, und findet das Programm einen solchen\n"
                       "Typ, bittet es um eine R\\(:uckmeldung (README, Abschnitt \"Reporting a chip\").\n";
    if (!kTriedOnRealBoard)
        text += "Noch kein Baustein ist auf einer echten Platine erprobt.\n";
    // Unadjusted lines in the table: its narrow columns cannot be justified.
    text += ".PP\n"
            ".ad l\n"
            ".TS\n"
            "tab(@);\n"
            "lB lB lB\n"
            "l lx lx.\n"
            "Hersteller@Typen@nur aus anderen Tabellen\n"
            "_\n";
    for (const Group& group : Groups())
        text += Groff(group.maker) + "@T{\n" + Groff(Join(group.names)) + "\nT}@T{\n" +
                GermanUnconfirmed(group.confirmed) + "\nT}\n";
    text += ".TE\n"
            ".ad b\n";
    return text;
}
