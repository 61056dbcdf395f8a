#include "chips/Detection.h"

#include "chips/FlashModule.h"
#include "chips/ProbePages.h"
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

} // namespace

bool DetectAll(const BoardAccess& board, TqDList<FlashDetect>& hits)
{
    ProbePages pages;
    pages.Save(board);
    bool allBlank = true;
    for (Module* module : Registrierer())
        allBlank = AsFlashModule(module).Detect(hits, board) == 0xFFFF && allBlank;
    pages.Restore(board, hits);
    return allBlank;
}

void TraceHit(const FlashDetect& hit)
{
    TraceOut("found(%8s):%04x: %10s %s\n", hit.module.DisplayName(), hit.id, hit.info.name, hit.info.vendor);
}

const FlashDetect* DetectChip(const BoardAccess& board, TqDList<FlashDetect>& hits)
{
    bool allBlank = DetectAll(board, hits);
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
    if (!chosen) {
        std::printf("unbekannter Typ. (die Option -debug bringt zusätzliche Informationen)");
        // A bus that reads 0xFF everywhere: most often no chip where the user thinks it is.
        if (allBlank)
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
