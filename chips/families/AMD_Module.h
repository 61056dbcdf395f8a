// Datasheets followed:
// - AMD Am29F010, 1 Megabit (128 K x 8-bit) CMOS 5.0 Volt-only, Uniform Sector
//   Flash Memory, publication 16736.
// - AMD Am29F040B, 4 Megabit (512 K x 8-Bit) CMOS 5.0 Volt-only, Uniform
//   Sector Flash Memory, publication 21445.
// - AMIC A29002/A290021 Series, 256K X 8 Bit CMOS 5.0 Volt-only, Boot Sector
//   Flash Memory.
// - Eon EN29F002A/EN29F002AN, 2 Megabit (256K x 8-bit) Flash Memory, and
//   EN29F040, 4 Megabit (512K x 8-bit) Flash Memory.
// - Texas Instruments TMS29F040, 524288 by 8-bit Flash Memory, literature
//   number SMJS820.

#pragma once

#include "chips/FlashModule.h"

// AMD_Module (a class name the driver interface fixes) is the JEDEC 29F
// family; no driver is of this class itself, its subclasses are the drivers.
// 5 V chips with the JEDEC 29F command set: unlock cycles at 0x5555/0x2AAA
// (0x555/0x2AA for chip types that compare only A0-A11), byte program with
// data polling, chip erase with toggle bit 6.
class AMD_Module : public FlashModule {
public:
    using FlashModule::FlashModule;

    void Reset(const BoardAccess& board) override;
    void EnterIdMode(const BoardAccess& board) override;
    IdPlaces IdReadPlaces() const override { return {{0x40000}, 1}; }
    bool EraseChip(const BoardAccess& board, const FlashInfo& info, const char*& error) override;
    // False, error untouched, when a byte does not read back before its
    // 5-second watch runs out; the rest of the block is not programmed.
    bool WriteBlock(const BoardAccess& board, const FlashInfo& info, const uint8_t* data, uint32_t address,
                    const char*& error) override;
    // A sector by AA/55/80/AA/55 and the row's sector command at its first
    // address, polled by DQ6 until it stops toggling; a whole-chip unit by the
    // chip erase.
    bool EraseOneUnit(const BoardAccess& board, const FlashInfo& info, const EraseUnit& unit,
                      const char*& error) override;
    bool ProgramByte(const BoardAccess& board, const FlashInfo& info, uint32_t address, uint8_t value,
                     const char*& error) override;
};

// AMIC_Module is driver "AMD" (the class name the driver interface fixes: the
// 29F driver whose ID read needs two agreeing reads).
// Accepts an ID that the 0x5555-style and the 0x555-style autoselect read
// alike, and the 0x555-style ID of a chip type that compares only A0-A11 in
// command cycles; 0 otherwise.
class AMIC_Module : public AMD_Module {
public:
    using AMD_Module::AMD_Module;
    uint16_t ReadId(const BoardAccess& board) override;
    IdPlaces IdReadPlaces() const override { return {{0x40000, 0x00000}, 2}; }
};

// EON_Module is driver "EON".
// Follows the continuation code 0x7F7F to the ID at 0x100/0x101.
class EON_Module : public AMD_Module {
public:
    using AMD_Module::AMD_Module;
    uint16_t ReadId(const BoardAccess& board) override;
    IdPlaces IdReadPlaces() const override { return {{0x40000, 0x40100}, 2}; }
};

// TMS29_Module is driver "TMS29": the plain 29F family with the 0x5555-style
// ID read.
class TMS29_Module : public AMD_Module {
public:
    using AMD_Module::AMD_Module;
};
