#include "chips/FlashModule.h"

#include "hardware/Timing.h"
#include "platform/Platform.h"
#include "support/Diag.h"

#include <new>

void FlashModule::LeaveIdMode(const BoardAccess& board) { Reset(board); }

bool FlashModule::WritePage(const BoardAccess& board, const FlashInfo& info, const uint8_t* data, uint32_t address,
                            const char*& error)
{
    if (!WriteBlock(board, info, data, address, error))
        return false;
    if (BytesInChip(info, address + kWriteBlockBytes, kWriteBlockBytes) == 0)
        return true;
    return WriteBlock(board, info, data + kWriteBlockBytes, address + kWriteBlockBytes, error);
}

void FlashModule::RegisterFlash(const FlashInfo* info)
{
    if (!info) {
        WarnOut("FlashModule::RegisterFlash( fi==NULL )\n");
        return;
    }
    chips.Append(info);
}

const FlashInfo* FlashModule::FindInfo(uint16_t id) const
{
    for (const FlashInfo* info : chips)
        if (info->id == id)
            return info;
    return nullptr;
}

uint16_t FlashModule::ReadIdCodes(const BoardAccess& board, uint8_t page)
{
    // One tick more than after any port write (1.7 µs in all) before the
    // code is read: the board's margin, as in every ID read.
    OutTick(board.base + kPortB, page);
    OutTick(board.base + kPortC, 0);
    WaitTicks(kPortTicks);
    uint8_t maker = PortIn(board.DataPort());
    OutTick(board.base + kPortB, page);
    OutTick(board.base + kPortC, 1);
    WaitTicks(kPortTicks);
    uint8_t device = PortIn(board.DataPort());
    return static_cast<uint16_t>(device << 8 | maker);
}

uint16_t FlashModule::ReadId(const BoardAccess& board)
{
    DisableInterrupts();
    Reset(board);
    EnterIdMode(board);
    uint16_t id = ReadIdCodes(board, 0);
    LeaveIdMode(board);
    EnableInterrupts();
    return id;
}

uint16_t FlashModule::Detect(TqDList<FlashDetect>& hits, const BoardAccess& board)
{
    uint16_t id = ReadId(board);
    TraceOut("Module: %8s %04x\n", DisplayName(), id);
    const FlashInfo* info = FindInfo(id);
    if (!info)
        return id;
    FlashDetect* hit = new (std::nothrow) FlashDetect{id, *this, *info};
    if (hit)
        hits.Append(hit);
    return id;
}
