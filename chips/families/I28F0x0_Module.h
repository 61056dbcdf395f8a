// Datasheets followed:
// - Intel 28F512, 512K (64K x 8) CMOS Flash Memory.
// - Intel 28F010, 1024K (128K x 8) CMOS Flash Memory, order number 290207.
// - Intel 28F020, 2048K (256K x 8) CMOS Flash Memory.

#pragma once

#include "chips/FlashModule.h"

// I28F0x0_Module (the class name the driver interface fixes) is driver
// "I28Fxxx": the 12 V bulk-erase chips 28F512/010/020 without a write state
// machine, unlike the boot-block I28_Module: the driver times every program
// and erase pulse and confirms each byte with a verify command. The chip
// erase expects all bytes programmed to 0x00 first.
class I28F0x0_Module : public FlashModule {
public:
    using FlashModule::FlashModule;

    void Reset(const BoardAccess& board) override;
    void EnterIdMode(const BoardAccess& board) override;
    IdPlaces IdReadPlaces() const override { return {{0x20000}, 1}; }
    bool EraseChip(const BoardAccess& board, const FlashInfo& info, const char*& error) override;
    // False, error untouched, only when no byte of the block verified; a byte
    // that alone did not is left to the comparison after the write.
    bool WriteBlock(const BoardAccess& board, const FlashInfo& info, const uint8_t* data, uint32_t address,
                    const char*& error) override;
    // The whole chip, which these parts alone know: every byte programmed to
    // 0x00 first, then the chip erase.
    bool EraseOneUnit(const BoardAccess& board, const FlashInfo& info, const EraseUnit& unit,
                      const char*& error) override;
    bool ProgramByte(const BoardAccess& board, const FlashInfo& info, uint32_t address, uint8_t value,
                     const char*& error) override;
};
