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

// 11 ticks + the tick after the command write = 10.1 us, the pause the
// page-write datasheets ask after an ID exit.
constexpr int16_t kExitSettleTicks = 11;

// A chip still writing a page toggles DQ6 on every read: waits until two reads
// of address 0 agree; a chip that never settles is restored all the same,
// and the check after each load tells.
void WaitUntilSteady(const BoardAccess& board)
{
    PollWithin(kSettleSeconds,
               [&] { return ReadChipByte(board, 0) == ReadChipByte(board, 0) ? kChipDone : kChipBusy; });
}

// The ID exit that every 5 V family takes, at the JEDEC unlock addresses with
// A16-A19 at 0; the 29F parts that compare fewer address lines take the F0
// alone.
void LeaveAnyIdMode(const BoardAccess& board)
{
    OutTick(board.base + kPortA, 0x00);
    WriteCommandCycle(board, 0x5555, 0xAA);
    WriteCommandCycle(board, 0x2AAA, 0x55);
    WriteCommandCycle(board, 0x5555, 0xF0);
    WaitTicks(kExitSettleTicks);
}

} // namespace

void ProbePages::AddIdPlaces(const FlashModule::IdPlaces& places)
{
    for (size_t i = 0; i < places.count; ++i) {
        uint32_t at = places.at[i];
        bool known = false;
        for (size_t k = 0; k < idPlaceCount; ++k)
            known = known || idPlaces[k] == at;
        if (!known && idPlaceCount < kMaxIdPlaces)
            idPlaces[idPlaceCount++] = at;
    }
}

void ProbePages::Save(const BoardAccess& board)
{
    LeaveAnyIdMode(board);
    WaitUntilSteady(board);
    for (size_t page = 0; page < kProbePageCount; ++page)
        for (uint32_t offset = 0; offset < kProbePageBytes; ++offset)
            saved[page][offset] = ReadChipByte(board, kProbePages[page] + offset);
    for (size_t k = 0; k < idPlaceCount; ++k) {
        uint8_t maker = ReadChipByte(board, idPlaces[k]);
        idArray[k] = static_cast<uint16_t>(ReadChipByte(board, idPlaces[k] + 1) << 8 | maker);
    }
    // The first probe writes at the address on the ports: make it 0, whatever
    // an earlier operation left there.
    SetReadAdr(board.base, board.hardware, board.socket, 0);
}

bool ProbePages::ArrayHolds(const FlashModule::IdPlaces& places, uint16_t id, uint32_t& at) const
{
    for (size_t i = 0; i < places.count; ++i)
        for (size_t k = 0; k < idPlaceCount; ++k)
            if (idPlaces[k] == places.at[i] && idArray[k] == id) {
                at = idPlaces[k];
                return true;
            }
    return false;
}

bool ProbePages::Matches(const BoardAccess& board, size_t page) const
{
    for (uint32_t offset = 0; offset < kProbePageBytes; ++offset)
        if (ReadChipByte(board, kProbePages[page] + offset) != saved[page][offset])
            return false;
    return true;
}

bool ProbePages::Restore(const BoardAccess& board, const TqDList<FlashDetect>& hits,
                         const TqDList<FlashDetect>& doubtful) const
{
    const FlashDetect* hit = PageWriteHit(hits);
    if (!hit)
        hit = PageWriteHit(doubtful);
    WaitUntilSteady(board);
    bool allBack = true;
    for (size_t page = 0; page < kProbePageCount; ++page) {
        if (Matches(board, page))
            continue;
        std::fflush(stdout);
        unsigned long address = hit ? kProbePages[page] % ChipBytes(hit->info) : kProbePages[page];
        bool loaded =
            hit && hit->module.LoadPage(board, hit->info, saved[page], kProbePages[page]) && Matches(board, page);
        if (loaded) {
            std::fprintf(stderr,
                         "Hinweis: Die Erkennung hatte die Seite 0x%05lx in der %s-Fassung verändert; "
                         "ihr alter Inhalt ist zurückgeschrieben.\n",
                         address, SocketName(board.socket));
            continue;
        }
        std::fprintf(stderr,
                     "Warnung: Die Erkennung hat die Seite 0x%05lx in der %s-Fassung verändert; "
                     "sie ließ sich nicht zurückschreiben.\n",
                     address, SocketName(board.socket));
        allBack = false;
    }
    return allBack;
}
