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

// The probe pages of one socket as they read before detection, so that what
// the probes changed on a page-write chip is loaded back afterwards.
class ProbePages {
public:
    // Reads every probe page and leaves the address ports at 0; call before
    // the first probe.
    void Save(const BoardAccess& board);
    // After detection: where a hit is a chip that stray writes change, loads
    // every saved page that now reads differently back, and says so on
    // standard error. Writes nothing when the saved pages may not be array
    // data (they start with the chip's ID codes: an earlier run left the chip
    // in identification mode).
    void Restore(const BoardAccess& board, const TqDList<FlashDetect>& hits) const;

private:
    bool SavedIdMode(uint16_t id) const;
    bool Matches(const BoardAccess& board, size_t page) const;

    uint8_t saved[kProbePageCount][kProbePageBytes] = {};
};
