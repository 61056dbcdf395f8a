#include "cli/UpdateAction.h"

#include "chips/FlashModule.h"
#include "chips/Jumpers.h"
#include "chips/UpdatePlan.h"
#include "chips/UpdateRun.h"
#include "hardware/Progress.h"
#include "hardware/Terminal.h"
#include "platform/Console.h"
#include "support/Diag.h"

#include <cstdio>
#include <vector>

namespace {

const char* Verb(size_t count, const char* one, const char* many) { return count == 1 ? one : many; }

// "der Bootblock bleibt unverändert", or what happens to it.
void SayBoot(const FlashInfo& info, const UpdatePlan& plan)
{
    if (info.erase.kind != EraseKind::BootTop && info.erase.kind != EraseKind::BootBottom)
        return;
    const char* name = info.driver == Family::I28F001 ? "der Bootblock" : "der Bootsektor";
    switch (plan.BootState()) {
    case UnitState::Unchanged:
        std::printf("; %s bleibt unverändert", name);
        return;
    case UnitState::ProgramOnly:
        std::printf("; %s wird nur programmiert", name);
        return;
    case UnitState::EraseRewrite:
    case UnitState::Failed:
        std::printf("; %s wird gelöscht", name);
        return;
    }
}

// The plan in one line; false when nothing differs.
bool SayPlan(const FlashInfo& info, const UpdatePlan& plan)
{
    size_t erase = plan.Count(UnitState::EraseRewrite);
    size_t program = plan.Count(UnitState::ProgramOnly);
    size_t differ = erase + program;
    if (differ == 0) {
        std::printf("Chip und Datei sind gleich: nichts zu tun.\n");
        return false;
    }
    if (info.erase.kind == EraseKind::WholeChip) {
        std::printf("%s hat keine Sektoren: %s\n", info.name,
                    erase != 0 ? "der ganze Chip wird gelöscht und neu geschrieben"
                               : "nur die abweichenden Bytes werden programmiert, nichts wird gelöscht");
        return true;
    }
    UnitWords words = UnitWordsOf(info);
    std::printf("%zu von %zu %s %s sich:", differ, plan.units.size(), words.ofMany,
                Verb(differ, "unterscheidet", "unterscheiden"));
    if (info.erase.kind == EraseKind::Page) {
        std::printf(" %zu %s neu geladen", erase, Verb(erase, "wird", "werden"));
    } else {
        std::printf(" %zu %s gelöscht, %zu nur programmiert", erase, Verb(erase, "wird", "werden"), program);
        SayBoot(info, plan);
    }
    std::printf("\n");
    return true;
}

void SaySummary(const FlashInfo& info, const UpdatePlan& plan, const UpdateOutcome& outcome)
{
    UnitWords words = UnitWordsOf(info);
    const char* unit = outcome.erased == 1 ? words.one : words.many;
    if (info.erase.kind == EraseKind::Page) {
        std::printf("Aktualisiert: %zu %s neu geladen, %zu unverändert.\n", outcome.erased, unit,
                    plan.Count(UnitState::Unchanged));
        return;
    }
    std::printf("Aktualisiert: %zu %s gelöscht und neu geschrieben, %zu nur programmiert (%lu Bytes), %zu "
                "unverändert.\n",
                outcome.erased, unit, outcome.programmed, static_cast<unsigned long>(outcome.programmedBytes),
                plan.Count(UnitState::Unchanged));
}

void SayFailure(const FlashInfo& info, const UpdateOutcome& outcome)
{
    const EraseUnit& unit = outcome.failed;
    std::printf("Es ist ein Fehler aufgetreten: %s 0x%05lx-0x%05lx: %s\n", UnitWordsOf(info).one,
                static_cast<unsigned long>(unit.first), static_cast<unsigned long>(unit.first + unit.bytes - 1),
                outcome.error);
    char text[250];
    DescribeLeftOpen(text, sizeof text, info, unit);
    std::printf("%s\n", text);
}

// The plan or its result as a map of the units, on a terminal only; units
// past the one that failed were not touched.
void ShowMap(const char* title, const UpdatePlan& plan, const EraseUnit* failed)
{
    if (!ProgressShown())
        return;
    std::vector<EraseUnitCell> cells;
    bool past = false;
    for (const PlannedUnit& planned : plan.units) {
        bool failing = failed && !past && planned.unit.first == failed->first;
        UnitState state = failing ? UnitState::Failed : past ? UnitState::Unchanged : planned.state;
        past = past || failing;
        cells.push_back(EraseUnitCell{planned.unit.first, state, planned.unit.boot});
    }
    std::fputs(EraseMapText(title, cells, ConsoleColumns()).c_str(), stdout);
}

} // namespace

bool UpdateAction(const char* file, const BoardAccess& board, FlashModule& module, const FlashInfo& info,
                  const FlashRange& range)
{
    TraceOut("f_update\n");
    std::vector<uint8_t> image;
    if (!module.ReadyToUpdate(info, file, range.length, range.start, image))
        return false;
    std::printf("Rom aktualisieren <- '%s'\n", file);
    UpdatePlan plan = PlanUpdate(module, board, info, image, range.start);
    if (!SayPlan(info, plan))
        return true;
    ShowMap("Plan", plan, nullptr);
    if (!ShowJumpers(board, info))
        return false;
    UpdateOutcome outcome;
    bool updated = RunUpdatePlan(module, board, info, plan, outcome);
    ShowMap("Ergebnis", plan, updated ? nullptr : &outcome.failed);
    if (!updated) {
        SayFailure(info, outcome);
        return false;
    }
    std::printf("identisch\n");
    SaySummary(info, plan, outcome);
    return true;
}
