#include "chips/Detection.h"

#include "chips/FlashModule.h"
#include "chips/ProbePages.h"
#include "platform/ExitHooks.h"
#include "support/Diag.h"

#include <cstdio>

namespace {

FlashModule& AsFlashModule(Module* module) { return *static_cast<FlashModule*>(module); }

// Traces the remarks of the hit's chip type and counts them.
int TraceRemarks(const FlashDetect& hit)
{
    int count = 0;
    for (const char* remark : hit.info.remarks) {
        TraceOut("::%s\n", remark);
        ++count;
    }
    return count;
}

// The hit that the driver's Detect appended last.
FlashDetect* LastHit(const TqDList<FlashDetect>& hits)
{
    FlashDetect* last = nullptr;
    for (FlashDetect* hit : hits)
        last = hit;
    return last;
}

// A known ID where the array held it, and no other hit: the chip may have
// answered the ID command or ignored it.
void ReportUndecided(const DetectOutcome& outcome, const TqDList<FlashDetect>& doubtful)
{
    const FlashDetect* first = *doubtful.begin();
    std::printf("Typ nicht sicher erkennbar: An 0x%05lx steht im Speicher des Chips schon 0x%04x, die ID von %s; "
                "ob der Chip auf die ID-Abfrage geantwortet oder nur seinen Inhalt gezeigt hat, lässt sich nicht "
                "unterscheiden.\n",
                static_cast<unsigned long>(outcome.undecidedAt), outcome.undecidedId, first->info.name);
}

} // namespace

DetectOutcome DetectAll(const BoardAccess& board, TqDList<FlashDetect>& hits, TqDList<FlashDetect>& doubtful)
{
    // A signal between the first probe and the restore would save the chip
    // as the probes left it.
    ExitSignalsBlocked held;
    ProbePages pages;
    for (Module* module : Registrierer())
        pages.AddIdPlaces(AsFlashModule(module).IdReadPlaces());
    pages.Save(board);
    DetectOutcome outcome;
    for (Module* module : Registrierer()) {
        FlashModule& driver = AsFlashModule(module);
        int before = hits.Count();
        uint16_t id = driver.Detect(hits, board);
        outcome.allBlank = outcome.allBlank && id == 0xFFFF;
        uint32_t at = 0;
        if (hits.Count() == before || !pages.ArrayHolds(driver.IdReadPlaces(), id, at))
            continue;
        TraceOut("Module: %8s %04x stand schon im Speicher an 0x%05lx\n", driver.DisplayName(), id,
                 static_cast<unsigned long>(at));
        doubtful.Append(hits.Remove(LastHit(hits)));
        if (!outcome.undecided) {
            outcome.undecided = true;
            outcome.undecidedId = id;
            outcome.undecidedAt = at;
        }
    }
    outcome.pagesBack = pages.Restore(board, hits, doubtful);
    return outcome;
}

void TraceHit(const FlashDetect& hit)
{
    TraceOut("found(%8s):%04x: %10s %s\n", hit.module.DisplayName(), hit.id, hit.info.name, hit.info.vendor);
}

const FlashDetect* DetectChip(const BoardAccess& board, TqDList<FlashDetect>& hits)
{
    TqDList<FlashDetect> doubtful;
    DetectOutcome outcome = DetectAll(board, hits, doubtful);
    if (!outcome.pagesBack) {
        std::printf("Erkennung abgebrochen: eine Seite des Chips ist verändert und ließ sich nicht zurückschreiben.\n");
        return nullptr;
    }
    // The choice the program's detection rules fix: the hit whose chip type
    // has the most remarks, the first on a tie; no catalogue row has remarks,
    // so it is the first hit.
    const FlashDetect* chosen = nullptr;
    int chosenRemarks = 0;
    for (const FlashDetect* hit : hits) {
        TraceHit(*hit);
        int remarks = TraceRemarks(*hit);
        if (!chosen || remarks > chosenRemarks) {
            chosen = hit;
            chosenRemarks = remarks;
        }
    }
    if (!chosen && outcome.undecided) {
        ReportUndecided(outcome, doubtful);
        return nullptr;
    }
    if (!chosen) {
        std::printf("unbekannter Typ. (die Option -debug bringt zusätzliche Informationen)");
        // A bus that reads 0xFF everywhere: most often no chip where the user thinks it is.
        if (outcome.allBlank)
            std::printf(
                "\nSteckt ein Chip in der gewählten Fassung, richtig herum, und nennt -socket diese Fassung?\n");
        return nullptr;
    }
    std::printf("found(%8s):%04x: %10s %s", chosen->module.DisplayName(), chosen->id, chosen->info.name,
                chosen->info.vendor);
    return chosen;
}

void PrintChipList()
{
    std::printf("Folgende Typen werden unterstützt:\n");
    for (Module* module : Registrierer())
        for (const FlashInfo* info : AsFlashModule(module).Chips())
            std::printf("ID: %04x - %5d KByte - %13s %s\n", info->id, info->size >> 3, info->name, info->vendor);
}
