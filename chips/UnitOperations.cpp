// The update's operations on one erase unit, as the families share them.
#include "chips/FlashModule.h"

bool FlashModule::EraseOneUnit(const BoardAccess& board, const FlashInfo& info, const EraseUnit& unit,
                               const char*& error)
{
    if (unit.first == 0 && unit.bytes == ChipBytes(info))
        return EraseChip(board, info, error);
    error = "der Chip kann nur als Ganzes gelöscht werden";
    return false;
}

bool FlashModule::ProgramByte(const BoardAccess&, const FlashInfo&, uint32_t, uint8_t, const char*& error)
{
    error = "der Chip programmiert keine einzelnen Bytes";
    return false;
}

bool FlashModule::RewriteUnit(const BoardAccess& board, const FlashInfo& info, const EraseUnit& unit,
                              const uint8_t* data, const char*& error)
{
    Reset(board);
    bool erased = EraseOneUnit(board, info, unit, error);
    Reset(board);
    if (!erased)
        return false;
    for (uint32_t i = 0; i < unit.bytes; ++i)
        if (data[i] != 0xFF && !ProgramByte(board, info, unit.first + i, data[i], error))
            return false;
    Reset(board);
    return true;
}
