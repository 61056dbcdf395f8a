#pragma once

#include "chips/FlashDetect.h"
#include "chips/FlashModule.h"
#include "hardware/Pio.h"
#include "support/TqList.h"

#include <cstddef>
#include <cstdint>

// A page-write chip whose software data protection is off takes any write
// outside a command sequence as a page load, and the ID probes of the other
// drivers are such writes. These are the 256-byte pages, the largest a chip
// loads at once (bus addresses, A16-A19
// from port A) that a probe write reaches: the 12 V drivers' commands at
// 0x20000/0x20001, the reset at 0x00001, and the unlock cycles at 0x5555/0x2AAA
// and 0x555/0x2AA, also with A18 set.
inline constexpr uint32_t kProbePageBytes = kWritePageBytes;
inline constexpr uint32_t kProbePages[] = {0x00000, 0x00200, 0x00500, 0x02A00, 0x05500, 0x20000, 0x42A00, 0x45500};
inline constexpr size_t kProbePageCount = sizeof kProbePages / sizeof kProbePages[0];

// One socket as it reads before detection, in array mode: the probe pages, so
// that what the probes changed on a page-write chip is loaded back
// afterwards, and the bytes at the addresses where the drivers read ID codes,
// so that an ID that is only the array showing through is told apart.
class ProbePages {
public:
    // Where a driver reads an ID; call for every driver before Save.
    void AddIdPlaces(const FlashModule::IdPlaces& places);
    // Leaves an identification mode that an earlier run may have left the
    // chip in (AA/55/F0 at the JEDEC unlock addresses, which no chip takes as
    // a page load), then reads the probe pages and the ID places, and leaves
    // the address ports at 0; call before the first probe.
    void Save(const BoardAccess& board);
    // Whether the array held id at one of places before detection; at names
    // that place.
    bool ArrayHolds(const FlashModule::IdPlaces& places, uint16_t id, uint32_t& at) const;
    // After detection: every saved page that now reads differently is named
    // on standard error and, where a hit (else a doubtful one) is a chip that
    // stray writes change, loaded back. False when a page still differs.
    bool Restore(const BoardAccess& board, const TqDList<FlashDetect>& hits,
                 const TqDList<FlashDetect>& doubtful) const;

private:
    bool Matches(const BoardAccess& board, size_t page) const;

    static constexpr size_t kMaxIdPlaces = 8;
    uint32_t idPlaces[kMaxIdPlaces] = {};
    uint16_t idArray[kMaxIdPlaces] = {}; // device * 256 + maker, as an ID reads
    size_t idPlaceCount = 0;
    uint8_t saved[kProbePageCount][kProbePageBytes] = {};
};
