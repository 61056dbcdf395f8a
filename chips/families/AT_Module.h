// Datasheets followed:
// - Atmel AT29C512, 512K (64K x 8) 5-volt Only Flash Memory.
// - Atmel AT29C010A, 1 Megabit (128K x 8) 5-volt Only CMOS Flash Memory,
//   document 0394.
// - SST SST29EE010, 1 Mbit (128K x8) Page-Write EEPROM, document S71061.
// - Winbond W29EE011, 128K x 8 CMOS Flash Memory.

#pragma once

#include "chips/FlashModule.h"

// The page a page-write chip of this type loads and programs at once.
inline uint32_t PageWriteBytes(const FlashInfo& info)
{
    return info.erase.kind == EraseKind::Page && info.erase.bytes != 0 ? info.erase.bytes : 128;
}

// AT_Module (a class name the driver interface fixes) is the page-write
// family; its subclasses are the drivers.
// 5 V page-write chips with software data protection: a page of 64, 128 or
// 256 bytes loaded in one burst, then programmed by the chip. Subclasses supply both
// EnterIdMode and LeaveIdMode; Reset is LeaveIdMode.
class AT_Module : public FlashModule {
public:
    using FlashModule::FlashModule;

    void Reset(const BoardAccess& board) override;
    bool EraseChip(const BoardAccess& board, const FlashInfo& info, const char*& error) override;
    // The 256 bytes go to the chip in loads of its page size: two of 128
    // bytes, four of 64 or one of 256.
    bool WritePage(const BoardAccess& board, const FlashInfo& info, const uint8_t* data, uint32_t address,
                   const char*& error) override;
    // Only for chips whose page is at most 128 bytes. Both writes: false,
    // error untouched, when a page's last byte does not read back before the
    // 5-second watch runs out.
    bool WriteBlock(const BoardAccess& board, const FlashInfo& info, const uint8_t* data, uint32_t address,
                    const char*& error) override;
    bool TakesStrayWrites() const override { return true; }
    bool LoadPage(const BoardAccess& board, const FlashInfo& info, const uint8_t* data, uint32_t address) override;
    // A page write rewrites the whole page, erasing it first.
    bool ProgramsOnlyZeros() const override { return false; }
    // A load programs the whole page it falls in: bytes of the page that are
    // not loaded are lost.
    uint32_t LoadPageBytes(const FlashInfo& info) const override { return PageWriteBytes(info); }
    // A page unit is rewritten by one load, which erases it first.
    bool RewriteUnit(const BoardAccess& board, const FlashInfo& info, const EraseUnit& unit, const uint8_t* data,
                     const char*& error) override;

private:
    // Loads bytes in bursts of the chip's page, each after AA/55/A0 when
    // unlocked, and waits for each page to be programmed.
    bool LoadPages(const BoardAccess& board, const FlashInfo& info, const uint8_t* data, uint32_t address,
                   uint32_t bytes, bool unlocked);
};

// Atmel_Module is driver "AT": ID mode by AA/55/90, left by AA/55/F0.
class Atmel_Module : public AT_Module {
public:
    using AT_Module::AT_Module;

    void EnterIdMode(const BoardAccess& board) override;
    void LeaveIdMode(const BoardAccess& board) override;
};

// SST_Module is driver "SST": ID mode by the six-byte entry, left by AA/55/F0.
class SST_Module : public AT_Module {
public:
    using AT_Module::AT_Module;

    void EnterIdMode(const BoardAccess& board) override;
    void LeaveIdMode(const BoardAccess& board) override;
};
