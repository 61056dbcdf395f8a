#pragma once

#include "chips/FlashDetect.h"
#include "chips/Module.h"
#include "chips/families/FlashInfo.h"
#include "hardware/Pio.h"

#include <cstdint>

// A flash chip family: its list of chip types and the chip operations.
// Operations that fail return false and point error at a message.
class FlashModule : public Module {
public:
    explicit FlashModule(const char* name) : Module(name) {}

    // Puts the chip into read mode.
    virtual void Reset(const BoardAccess& board) = 0;
    // Address 0 then reads the maker code, address 1 the device code.
    virtual void EnterIdMode(const BoardAccess& board) = 0;
    virtual void LeaveIdMode(const BoardAccess& board);
    virtual bool EraseChip(const BoardAccess& board, const FlashInfo& info, const char*& error) = 0;
    // 256 bytes as two blocks; the second only if the first succeeded and
    // lies inside the chip.
    virtual bool WritePage(const BoardAccess& board, const FlashInfo& info, const uint8_t* data, uint32_t address,
                           const char*& error);
    // 128 bytes, of which only those inside the chip are programmed.
    virtual bool WriteBlock(const BoardAccess& board, const FlashInfo& info, const uint8_t* data, uint32_t address,
                            const char*& error) = 0;
    // Takes ownership of info; a null record is refused with a warning.
    virtual void RegisterFlash(const FlashInfo* info);
    virtual const FlashInfo* FindInfo(uint16_t id) const;
    virtual uint16_t ReadId(const BoardAccess& board);
    // Appends a hit when this driver knows the ID it reads.
    virtual void Detect(TqDList<FlashDetect>& hits, const BoardAccess& board);
    // The generic operations; a length of 0 means up to the end of the chip.
    virtual bool ReadToFile(const BoardAccess& board, const FlashInfo& info, const char* fileName, uint32_t length,
                            uint32_t start);
    virtual bool VerifyWithFile(const BoardAccess& board, const FlashInfo& info, const char* fileName,
                                uint32_t length, uint32_t start);
    virtual bool WriteFromFile(const BoardAccess& board, const FlashInfo& info, const char* fileName,
                               uint32_t length, uint32_t start, const char*& error);
    virtual bool EraseAndCheck(const BoardAccess& board, const FlashInfo& info, const char*& error);

    const TqDList<const FlashInfo>& Chips() const { return chips; }

protected:
    // Maker and device code at A8-A15 = page, A0 = 0 and 1 of the ID area,
    // set with direct port writes: device * 256 + maker.
    static uint16_t ReadIdCodes(const BoardAccess& board, uint8_t page);

private:
    TqDList<const FlashInfo> chips;
};
