#include "chips/EraseMap.h"

#include "hardware/ProgressText.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kGroupCells = 8;
constexpr int kAddressColumns = 10; // "  0x00000 "

struct StateLook {
    UnitState state;
    char cell;
    const char* meaning;
};

constexpr StateLook kLooks[] = {
    {UnitState::Unchanged, '.', "unverändert"},
    {UnitState::ProgramOnly, 'p', "nur programmieren"},
    {UnitState::EraseRewrite, 'E', "löschen und neu schreiben"},
    {UnitState::Failed, '!', "fehlgeschlagen"},
};
constexpr char kBootMark = '^';

const StateLook& LookOf(UnitState state)
{
    for (const StateLook& look : kLooks)
        if (look.state == state)
            return look;
    return kLooks[0];
}

// Cells in one row: whole groups of eight where they fit, else whatever fits.
int CellsPerRow(int room, bool& withAddress)
{
    int groups = (room - kAddressColumns + 1) / (kGroupCells + 1);
    withAddress = groups >= 1;
    return withAddress ? groups * kGroupCells : std::max(room, 1);
}

// One row of cells and, when it holds a boot block unit, the marks beneath.
void AddRow(std::string& text, const std::vector<EraseUnitCell>& units, size_t first, size_t count, bool withAddress)
{
    std::string cells, marks;
    for (size_t i = first; i < first + count; ++i) {
        if (withAddress && i > first && (i - first) % kGroupCells == 0) {
            cells += ' ';
            marks += ' ';
        }
        cells += LookOf(units[i].state).cell;
        marks += units[i].bootBlock ? kBootMark : ' ';
    }
    char lead[16] = "";
    if (withAddress)
        std::snprintf(lead, sizeof lead, "  0x%05lx ", static_cast<unsigned long>(units[first].address));
    text += lead + cells + "\n";
    if (marks.find(kBootMark) != std::string::npos)
        text += std::string(withAddress ? kAddressColumns : 0, ' ') + marks.substr(0, marks.find_last_not_of(' ') + 1) +
                "\n";
}

// The legend's items, each on the line where it still fits.
void AddLegend(std::string& text, const std::vector<std::string>& items, int room)
{
    std::string line;
    for (const std::string& item : items) {
        if (!line.empty() && TextColumns(line) + 2 + TextColumns(item) > room) {
            text += line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : "  ") + item;
    }
    if (!line.empty())
        text += line + "\n";
}

// Every line cut to the room, for a terminal narrower than any map.
std::string FittedLines(const std::string& text, int room)
{
    std::string fitted;
    for (size_t start = 0, end; start < text.size(); start = end + 1) {
        end = text.find('\n', start);
        fitted += CutToColumns(text.substr(start, end - start), room) + "\n";
    }
    return fitted;
}

} // namespace

std::string EraseMapText(const char* title, const std::vector<EraseUnitCell>& units, int columns)
{
    int room = std::max(columns - 1, 1);
    std::string text = std::string(title) + ": " + std::to_string(units.size()) + " Löscheinheiten\n";
    bool withAddress = false;
    size_t perRow = static_cast<size_t>(CellsPerRow(room, withAddress));
    for (size_t first = 0; first < units.size(); first += perRow)
        AddRow(text, units, first, std::min(perRow, units.size() - first), withAddress);

    std::vector<std::string> items;
    for (const StateLook& look : kLooks) {
        auto count =
            std::count_if(units.begin(), units.end(), [&](const EraseUnitCell& u) { return u.state == look.state; });
        if (count > 0 || look.state != UnitState::Failed)
            items.push_back(std::string(1, look.cell) + " " + look.meaning + " (" + std::to_string(count) + ")");
    }
    if (std::any_of(units.begin(), units.end(), [](const EraseUnitCell& u) { return u.bootBlock; }))
        items.push_back(std::string(1, kBootMark) + " Bootblock");
    AddLegend(text, items, room);
    return FittedLines(text, room);
}
