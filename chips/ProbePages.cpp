#include "chips/ProbePages.h"

#include "chips/ChipPoll.h"
#include "chips/FlashModule.h"

#include <cstdio>

namespace {

// The first hit whose chips stray writes can change.
const FlashDetect* PageWriteHit(const TqDList<FlashDetect>& hits)
{
    for (const FlashDetect* hit : hits)
        if (hit->module.TakesStrayWrites())
            return hit;
    return nullptr;
}

// A page write takes at most 10 ms; the 1-second watch (run out after 1 to 2
// s) only ends a chip that never settles.
constexpr int16_t kSettleSeconds = 1;

// A chip still writing a page toggles DQ6 on every read: waits until two reads
// of address 0 agree; a chip that never settles is restored all the same,
// and the check after each load tells.
void WaitUntilSteady(const BoardAccess& board)
{
    PollWithin(kSettleSeconds,
               [&] { return ReadChipByte(board, 0) == ReadChipByte(board, 0) ? kChipDone : kChipBusy; });
}

} // namespace

void ProbePages::Save(const BoardAccess& board)
{
    for (size_t page = 0; page < kProbePageCount; ++page)
        for (uint32_t offset = 0; offset < kProbePageBytes; ++offset)
            saved[page][offset] = ReadChipByte(board, kProbePages[page] + offset);
    // The first probe writes at the address on the ports: make it 0, whatever
    // an earlier operation left there.
    SetReadAdr(board.base, board.hardware, board.socket, 0);
}

bool ProbePages::SavedIdMode(uint16_t id) const
{
    for (const auto& page : saved)
        if (page[0] == (id & 0xFF) && page[1] == id >> 8)
            return true;
    return false;
}

bool ProbePages::Matches(const BoardAccess& board, size_t page) const
{
    for (uint32_t offset = 0; offset < kProbePageBytes; ++offset)
        if (ReadChipByte(board, kProbePages[page] + offset) != saved[page][offset])
            return false;
    return true;
}

void ProbePages::Restore(const BoardAccess& board, const TqDList<FlashDetect>& hits) const
{
    const FlashDetect* hit = PageWriteHit(hits);
    if (!hit)
        return;
    std::fflush(stdout);
    if (SavedIdMode(hit->id)) {
        std::fprintf(stderr,
                     "Hinweis: Der Baustein in der %s-Fassung war vor der Erkennung im ID-Modus; "
                     "was die Erkennung an ihm geändert hat, wird nicht zurückgeschrieben.\n",
                     SocketName(board.socket));
        return;
    }
    WaitUntilSteady(board);
    const uint32_t chipBytes = ChipBytes(hit->info);
    for (size_t page = 0; page < kProbePageCount; ++page) {
        if (Matches(board, page))
            continue;
        unsigned long address = kProbePages[page] % chipBytes;
        bool loaded = hit->module.LoadPage(board, hit->info, saved[page], kProbePages[page]) && Matches(board, page);
        if (loaded)
            std::fprintf(stderr,
                         "Hinweis: Die Erkennung hatte die Seite 0x%05lx in der %s-Fassung verändert; "
                         "ihr alter Inhalt ist zurückgeschrieben.\n",
                         address, SocketName(board.socket));
        else
            std::fprintf(stderr,
                         "Warnung: Die Erkennung hat die Seite 0x%05lx in der %s-Fassung verändert; "
                         "sie ließ sich nicht zurückschreiben.\n",
                         address, SocketName(board.socket));
    }
}
