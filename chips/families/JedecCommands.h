#pragma once

#include "hardware/Pio.h"

#include <cstdint>

// Software command sequence of the 5 V families: 0x5555 <- 0xAA,
// 0x2AAA <- 0x55, 0x5555 <- command (port A as it stands).
void Unlock(const BoardAccess& board, uint8_t command);

// Two reads of the chip a tick apart agree in the bits of mask (the toggle
// bit has stopped toggling).
bool ToggleBitSteady(const BoardAccess& board, uint8_t mask);

// Starts the 5-second watch and polls the chip at the address on the ports
// until it reads expected; false if the watch ran out first.
bool PollUntilEqual(const BoardAccess& board, uint8_t expected);
