#include "chips/UpdateRun.h"

#include "chips/FlashModule.h"
#include "hardware/Progress.h"
#include "platform/ExitHooks.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

UnitWords UnitWordsOf(const FlashInfo& info)
{
    switch (info.erase.kind) {
    case EraseKind::Page:
        return {"Seite", "Seiten", "Seiten"};
    case EraseKind::WholeChip:
        return {"Chip", "Chips", "Chips"};
    default:
        return info.driver == Family::I28F001 ? UnitWords{"Block", "Blöcke", "Blöcken"}
                                              : UnitWords{"Sektor", "Sektoren", "Sektoren"};
    }
}

void DescribeLeftOpen(char* text, size_t size, const FlashInfo& info, const EraseUnit& unit)
{
    std::snprintf(text, size,
                  "%s 0x%05lx-0x%05lx ist vielleicht gelöscht oder halb geschrieben. Dasselbe -f_update noch "
                  "einmal ausführen, dann ist der Chip vollständig.",
                  UnitWordsOf(info).one, static_cast<unsigned long>(unit.first),
                  static_cast<unsigned long>(unit.first + unit.bytes - 1));
}

namespace {

// Says which unit a signal interrupted, and that running the update again
// completes it; the text is made before the unit is touched, so that the
// handler only writes it.
class InterruptNotice : public ExitSaver {
public:
    InterruptNotice() { InstallExitHooks(*this); }
    ~InterruptNotice() override { RemoveExitHooks(*this); }
    InterruptNotice(const InterruptNotice&) = delete;
    InterruptNotice& operator=(const InterruptNotice&) = delete;

    void Touching(const char* text)
    {
        ExitSignalsBlocked blocked;
        std::snprintf(text_, sizeof text_, "\nAbgebrochen: %s\n", text);
    }
    void Done() { text_[0] = '\0'; }
    void SaveBeforeExit(bool inSignalHandler) override
    {
        if (inSignalHandler && text_[0] != '\0')
            (void)!::write(STDOUT_FILENO, text_, std::strlen(text_));
    }

private:
    char text_[300] = "";
};

// Reads the unit back; false with the first byte that differs.
bool UnitHolds(const BoardAccess& board, const EraseUnit& unit, const uint8_t* want, const char*& error)
{
    static char text[120];
    for (uint32_t i = 0; i < unit.bytes; ++i) {
        uint8_t value = ReadChipByte(board, unit.first + i);
        if (value != want[i]) {
            std::snprintf(text, sizeof text, "Unterschied adr=0x%08lx rom=0x%02x soll=0x%02x",
                          static_cast<unsigned long>(unit.first + i), value, want[i]);
            error = text;
            return false;
        }
    }
    return true;
}

bool ProgramDiffering(FlashModule& module, const BoardAccess& board, const FlashInfo& info, const UpdatePlan& plan,
                      const EraseUnit& unit, UpdateOutcome& outcome)
{
    const uint8_t* have = plan.Have(unit);
    const uint8_t* want = plan.Want(unit);
    for (uint32_t i = 0; i < unit.bytes; ++i) {
        if (have[i] == want[i])
            continue;
        if (!module.ProgramByte(board, info, unit.first + i, want[i], outcome.error))
            return false;
        ++outcome.programmedBytes;
    }
    return true;
}

bool ChangeUnit(FlashModule& module, const BoardAccess& board, const FlashInfo& info, const UpdatePlan& plan,
                const PlannedUnit& planned, UpdateOutcome& outcome)
{
    const EraseUnit& unit = planned.unit;
    bool written = planned.state == UnitState::ProgramOnly
                       ? ProgramDiffering(module, board, info, plan, unit, outcome)
                       : module.RewriteUnit(board, info, unit, plan.Want(unit), outcome.error);
    module.Reset(board);
    if (!written || !UnitHolds(board, unit, plan.Want(unit), outcome.error)) {
        if (!outcome.error || !*outcome.error)
            outcome.error = "Fehler beim Schreiben";
        outcome.failed = unit;
        return false;
    }
    ++(planned.state == UnitState::ProgramOnly ? outcome.programmed : outcome.erased);
    return true;
}

} // namespace

bool RunUpdatePlan(FlashModule& module, const BoardAccess& board, const FlashInfo& info, const UpdatePlan& plan,
                   UpdateOutcome& outcome)
{
    InterruptNotice notice;
    UnitWords words = UnitWordsOf(info);
    uint64_t total = 0;
    for (const PlannedUnit& planned : plan.units)
        total += planned.state == UnitState::Unchanged ? 0 : planned.unit.bytes;
    // Each unit is written and compared before the line moves on.
    Progress progress("Schreiben", total);
    uint64_t done = 0;
    for (const PlannedUnit& planned : plan.units) {
        if (planned.state == UnitState::Unchanged)
            continue;
        const EraseUnit& unit = planned.unit;
        char text[250];
        DescribeLeftOpen(text, sizeof text, info, unit);
        notice.Touching(text);
        std::printf("%s 0x%05lx-0x%05lx: %s\n", words.one, static_cast<unsigned long>(unit.first),
                    static_cast<unsigned long>(unit.first + unit.bytes - 1),
                    planned.state == UnitState::ProgramOnly ? "nur programmieren"
                    : info.erase.kind == EraseKind::Page    ? "neu laden"
                                                            : "löschen und schreiben");
        std::fflush(stdout);
        bool changed = ChangeUnit(module, board, info, plan, planned, outcome);
        notice.Done();
        if (!changed)
            return false;
        done += unit.bytes;
        progress.Advance(done);
    }
    progress.Finish();
    return true;
}
