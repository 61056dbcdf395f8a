// Datasheets followed:
// - Atmel AT29C512, 512K (64K x 8) 5-volt Only Flash Memory.
// - Atmel AT29C010A, 1 Megabit (128K x 8) 5-volt Only CMOS Flash Memory,
//   document 0394.
// - SST SST29EE010, 1 Mbit (128K x8) Page-Write EEPROM, document S71061.
// - Winbond W29EE011, 128K x 8 CMOS Flash Memory.

#pragma once

#include "chips/FlashModule.h"

// 5 V page-write chips with software data protection: a page of 128 bytes
// loaded in one burst, then programmed by the chip. Subclasses supply both
// EnterIdMode and LeaveIdMode; Reset is LeaveIdMode.
class AT_Module : public FlashModule {
public:
    using FlashModule::FlashModule;

    void Reset(const BoardAccess& board) override;
    bool EraseChip(const BoardAccess& board, const FlashInfo& info, const char*& error) override;
    // The 256 bytes go to the chip in loads of its page size: one block of
    // 128 bytes per load as WriteBlock does, or four pages of 64 bytes, or
    // one of 256.
    bool WritePage(const BoardAccess& board, const FlashInfo& info, const uint8_t* data, uint32_t address,
                   const char*& error) override;
    bool WriteBlock(const BoardAccess& board, const FlashInfo& info, const uint8_t* data, uint32_t address,
                    const char*& error) override;
    // A page write rewrites the whole page, erasing it first.
    bool ProgramsOnlyZeros() const override { return false; }

private:
    bool LoadPage(const BoardAccess& board, const FlashInfo& info, const uint8_t* data, uint32_t address,
                  uint32_t bytes);
};

class Atmel_Module : public AT_Module {
public:
    using AT_Module::AT_Module;

    void EnterIdMode(const BoardAccess& board) override;
    void LeaveIdMode(const BoardAccess& board) override;
};

class SST_Module : public AT_Module {
public:
    using AT_Module::AT_Module;

    void EnterIdMode(const BoardAccess& board) override;
    void LeaveIdMode(const BoardAccess& board) override;
};
