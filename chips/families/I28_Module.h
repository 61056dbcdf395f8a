// Datasheet followed:
// - Intel 28F001BX-T/28F001BX-B, 1-Mbit (128K x 8) Boot Block Flash Memory,
//   order number 290406.

#pragma once

#include "chips/FlashModule.h"

// I28_Module (the class name the driver interface fixes) is driver "I28F001":
// the 12 V boot-block chips 28F001BX-T/-B with status register: four blocks
// erased one by one, bytes programmed with status polling; A17 set in every
// command.
class I28_Module : public FlashModule {
public:
    using FlashModule::FlashModule;

    void Reset(const BoardAccess& board) override;
    void EnterIdMode(const BoardAccess& board) override;
    IdPlaces IdReadPlaces() const override { return {{0x20000}, 1}; }
    bool EraseChip(const BoardAccess& board, const FlashInfo& info, const char*& error) override;
    // False with the family's message when the chip reports no 12 V, a locked
    // boot block or a program error, or is not ready after 100 polls.
    bool WriteBlock(const BoardAccess& board, const FlashInfo& info, const uint8_t* data, uint32_t address,
                    const char*& error) override;
    // One block, by the same erase as the chip's; its name is reported.
    bool EraseOneUnit(const BoardAccess& board, const FlashInfo& info, const EraseUnit& unit,
                      const char*& error) override;
    bool ProgramByte(const BoardAccess& board, const FlashInfo& info, uint32_t address, uint8_t value,
                     const char*& error) override;
};
