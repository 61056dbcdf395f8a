#include "chips/EraseMap.h"

#include "hardware/ProgressText.h"

#include <gtest/gtest.h>

namespace {

// A 28F001BX-T as a write plans it: main block rewritten, a parameter block
// only programmed, the boot block at the top unchanged.
const std::vector<EraseUnitCell> kBootBlockChip = {
    {0x00000, UnitState::EraseRewrite, false},
    {0x1C000, UnitState::ProgramOnly, false},
    {0x1D000, UnitState::Unchanged, false},
    {0x1E000, UnitState::Unchanged, true},
};

// 64 KB sectors of a 512 KB chip, and 4 KB sectors of another in rows of 8.
std::vector<EraseUnitCell> Sectors(size_t count, uint32_t size)
{
    std::vector<EraseUnitCell> units;
    for (size_t i = 0; i < count; ++i)
        units.push_back(
            {static_cast<uint32_t>(i * size), i % 5 == 1 ? UnitState::EraseRewrite : UnitState::Unchanged, false});
    return units;
}

TEST(EraseMap, ShowsOneCellPerUnitTheBootBlockAndALegendWithCounts)
{
    struct Case {
        const char* title;
        std::vector<EraseUnitCell> units;
        int columns;
        std::string expected;
    };
    std::vector<EraseUnitCell> result = kBootBlockChip;
    result[0].state = UnitState::Failed;
    const Case cases[] = {
        {"Plan", kBootBlockChip, 80,
         "Plan: 4 Löscheinheiten\n"
         "  0x00000 Ep..\n"
         "             ^\n"
         ". unverändert (2)  p nur programmieren (1)  E löschen und neu schreiben (1)\n"
         "^ Bootblock\n"},
        {"Ergebnis", result, 40,
         "Ergebnis: 4 Löscheinheiten\n"
         "  0x00000 !p..\n"
         "             ^\n"
         ". unverändert (2)\n"
         "p nur programmieren (1)\n"
         "E löschen und neu schreiben (0)\n"
         "! fehlgeschlagen (1)  ^ Bootblock\n"},
        {"Plan", Sectors(20, 0x1000), 33,
         "Plan: 20 Löscheinheiten\n"
         "  0x00000 .E....E. ...E....\n"
         "  0x10000 E...\n"
         ". unverändert (16)\n"
         "p nur programmieren (0)\n"
         "E löschen und neu schreiben (4)\n"},
        {"Plan", Sectors(8, 0x10000), 12,
         "Plan: 8 Lös\n"
         ".E....E.\n"
         ". unverände\n"
         "p nur progr\n"
         "E löschen u\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.columns);
        std::string map = EraseMapText(c.title, c.units, c.columns);
        EXPECT_EQ(map, c.expected);
        for (size_t start = 0, end; start < map.size(); start = end + 1) {
            end = map.find('\n', start);
            EXPECT_LT(TextColumns(map.substr(start, end - start)), c.columns);
        }
    }
}

} // namespace
