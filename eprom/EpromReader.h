#pragma once

#include "hardware/Pio.h"

#include <cstdint>

// The EPROM actions. Each returns false when the action failed (unknown ID,
// refused size, socket or revision, file not opened or not written); all output goes to
// standard output.

// Asks for the signature jumper set-up and names the chip by its ID; false
// when the ID is in neither table.
bool EpromHardId(const BoardAccess& board);
// Lists the flash and EPROM types that EpromHardId names.
bool EpromIdList();
// Reads an EPROM of sizeKByte into the file, address by address.
bool EpromRead(const BoardAccess& board, const char* fileName, uint16_t sizeKByte);
