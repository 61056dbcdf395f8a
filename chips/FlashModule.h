#pragma once

#include "chips/ChipPoll.h"
#include "chips/FlashDetect.h"
#include "chips/Module.h"
#include "chips/catalogue/EraseUnits.h"
#include "chips/catalogue/FlashInfo.h"
#include "hardware/Pio.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// The generic write programs pages of this size, counted from the start
// address (two blocks of WriteBlock).
constexpr uint32_t kWritePageBytes = 256;
constexpr uint32_t kWriteBlockBytes = kWritePageBytes / 2;

// End of the range of the generic operations: start + length, but never
// beyond the chip; a length of 0 runs to the end of the chip.
uint32_t RangeEnd(const FlashInfo& info, uint32_t length, uint32_t start);

// Base of every chip-family driver: its list of chip types and the chip
// operations, in the slot order the program's driver interface fixes.
//
// The family operations (EraseChip, WritePage, WriteBlock, LoadPage):
// - return false when the chip did not do what was asked, as far as the
//   family checks it (its header says where it checks less); every caller
//   reports a false, none passes it over as success;
// - on false, point error at the family's message where the family knows the
//   cause ("keine 12V Programmierspannung", "Timeout" of its own poll, ...); a
//   block write may leave error as it was, and its caller then names the
//   failure itself;
// - pass the outcome of the poll that ended them up with PassUp, so that the
//   generic operations know a chip that timed out from one that refused:
//   the generic write stops at a page whose poll timed out.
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
    // Bus addresses of the maker codes that ReadId reads (the device code
    // follows at +1): a chip that ignores the ID command shows its array
    // there instead.
    struct IdPlaces {
        uint32_t at[2];
        size_t count;
    };
    virtual IdPlaces IdReadPlaces() const { return {{0x00000}, 1}; }
    // Appends a hit when this driver knows the ID it reads; returns that ID.
    virtual uint16_t Detect(TqDList<FlashDetect>& hits, const BoardAccess& board);
    // The generic operations; a length of 0 means up to the end of the chip.
    virtual bool ReadToFile(const BoardAccess& board, const FlashInfo& info, const char* fileName, uint32_t length,
                            uint32_t start);
    virtual bool VerifyWithFile(const BoardAccess& board, const FlashInfo& info, const char* fileName, uint32_t length,
                                uint32_t start);
    virtual bool WriteFromFile(const BoardAccess& board, const FlashInfo& info, const char* fileName, uint32_t length,
                               uint32_t start, const char*& error);
    virtual bool EraseAndCheck(const BoardAccess& board, const FlashInfo& info, const char*& error);
    // True for page-write chips: with their protection off they take any
    // write outside a command sequence as a page load.
    virtual bool TakesStrayWrites() const { return false; }
    // Writes the 256 bytes at address by loads without the
    // unlock sequence, which leaves the protection as it is; false when the
    // family has no such load or the chip did not finish it.
    virtual bool LoadPage(const BoardAccess&, const FlashInfo&, const uint8_t*, uint32_t) { return false; }
    // True when programming can only turn bits from 1 to 0, so that a chip
    // must be erased before a byte can take a 1 back.
    virtual bool ProgramsOnlyZeros() const { return true; }
    // The bytes the chip loads and programs together; the write covers whole
    // such pages, aligned to them (1: bytes are programmed one by one).
    virtual uint32_t LoadPageBytes(const FlashInfo&) const { return 1; }

    // The update's unit operations, on one erase unit of the chip's layout.
    // Erases the unit; the whole-chip unit by the family's chip erase.
    virtual bool EraseOneUnit(const BoardAccess& board, const FlashInfo& info, const EraseUnit& unit,
                              const char*& error);
    // Programs one byte whose cell holds a 1 wherever value has one; false
    // when the family programs no single bytes or the byte did not finish.
    virtual bool ProgramByte(const BoardAccess&, const FlashInfo&, uint32_t, uint8_t, const char*& error);
    // Gives the unit the unit's bytes of data: erases it, then programs each
    // byte that must not read 0xFF.
    virtual bool RewriteUnit(const BoardAccess& board, const FlashInfo& info, const EraseUnit& unit,
                             const uint8_t* data, const char*& error);

    // Checks before an action touches the chip; each prints what it refuses.
    // The range of a read must start inside the chip, and a length must not
    // reach past its end.
    bool ReadyToRead(const FlashInfo& info, uint32_t length, uint32_t start);
    // The image of a comparison or a write must be a readable regular file,
    // not empty, and the part of it that the range takes must fit the chip
    // from start on. Notes on standard error which part of the chip is left
    // out.
    bool ReadyToVerify(const FlashInfo& info, const char* fileName, uint32_t length, uint32_t start);
    // As ReadyToVerify; on a chip that must be erased first, the image must
    // also need no bit back at 1 where the write programs it.
    bool ReadyToWrite(const BoardAccess& board, const FlashInfo& info, const char* fileName, uint32_t length,
                      uint32_t start);
    // As ReadyToVerify, handing over the bytes of the image that the range
    // takes.
    bool ReadyToUpdate(const FlashInfo& info, const char* fileName, uint32_t length, uint32_t start,
                       std::vector<uint8_t>& image);

    const TqDList<const FlashInfo>& Chips() const { return chips; }

protected:
    // Passes a poll's outcome up as the operation's result: true when done;
    // the second form also points error at the cause otherwise.
    bool PassUp(const PollOutcome& outcome)
    {
        lastPoll = outcome;
        return outcome.Done();
    }
    bool PassUp(const PollOutcome& outcome, const char*& error)
    {
        if (!outcome.Done())
            error = outcome.cause;
        return PassUp(outcome);
    }

    // Maker and device code at A8-A15 = page, A0 = 0 and 1 of the ID area,
    // set with direct port writes: device * 256 + maker.
    static uint16_t ReadIdCodes(const BoardAccess& board, uint8_t page);

private:
    void FillFromChip(const BoardAccess& board, const FlashInfo& info, uint8_t* page, uint32_t address, size_t keepFrom,
                      size_t keepTo);
    bool ChipTakesImage(const BoardAccess& board, const uint8_t* image, uint32_t count, uint32_t start);
    // The bytes of the image that the last check accepted, so that a write
    // and its comparison use them and not a file changed since.
    void HoldChecked(const char* fileName, std::vector<uint8_t>& image, uint32_t count);
    // Those bytes as a stream when fileName is the checked image, else the
    // file itself.
    std::FILE* OpenCheckedImage(const char* fileName);
    std::string checkedName;
    std::vector<uint8_t> checkedImage;

    TqDList<const FlashInfo> chips;
    // How the poll that ended the last family operation ended, as the family
    // passed it up; the generic write sets it to done before each page.
    PollOutcome lastPoll = kChipDone;
};
