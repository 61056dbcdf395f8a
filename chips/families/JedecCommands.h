#pragma once

#include "chips/ChipPoll.h"
#include "chips/catalogue/FlashInfo.h"
#include "hardware/Pio.h"

#include <cstdint>

// Chip addresses of the unlock cycles: AA and the command go to first, 55 to
// second.
struct UnlockAddresses {
    uint16_t first;
    uint16_t second;
};

// The JEDEC addresses, and the 11-bit ones for chips that compare fewer
// address lines in command cycles than 0x2AAA needs.
inline constexpr UnlockAddresses kUnlock15Bit{0x5555, 0x2AAA};
inline constexpr UnlockAddresses kUnlock11Bit{0x555, 0x2AA};

// The unlock addresses the chip type takes.
inline const UnlockAddresses& UnlockAddressesOf(const FlashInfo& info)
{
    return info.unlock == UnlockStyle::Short11Bit ? kUnlock11Bit : kUnlock15Bit;
}

// Wait after an ID entry or exit (and the 29F reset), with the tick after the
// command write 10.1 µs: the 10 µs pause the page-write datasheets ask before
// the next access; the 29F parts need none.
inline constexpr int16_t kCommandSettleTicks = TicksIn(10.1) - kPortTicks;
static_assert(kCommandSettleTicks == 11, "the settle wait's tick count");

// Software command sequence of the 5 V families: first <- 0xAA,
// second <- 0x55, first <- command (port A as it stands).
void Unlock(const BoardAccess& board, uint8_t command, const UnlockAddresses& at = kUnlock15Bit);

// The chip erase's completion poll of the 5 V families: reads the chip twice,
// a tick apart, until the bits of mask (the toggle bit) agree, within a watch
// of seconds.
PollOutcome WaitUntilToggleStops(const BoardAccess& board, uint8_t mask, int16_t seconds);

// Polls the chip at the address on the ports until it reads expected, within
// a watch of 5 seconds.
PollOutcome PollUntilEqual(const BoardAccess& board, uint8_t expected);
