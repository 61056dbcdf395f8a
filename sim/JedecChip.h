#pragma once

#include "sim/FlashChip.h"
#include "sim/UnlockDecoder.h"

#include <cstdint>
#include <vector>

namespace sim {

// 5 V flash with the JEDEC command set: unlock cycles at 5555/2AAA compared
// on the address lines the part decodes, byte program with data polling and
// toggle bit, chip and sector erase with their own times, autoselect. DQ5,
// DQ3 and DQ2 only on the parts that have them.
//
// Sector erase: on parts with DQ3, further sectors may be queued within 50 us
// of the last sector command, DQ3 reading 0 until the erase begins.
//
// Not modelled: erase suspend and resume, unlock bypass, sector protection
// and its verify codes, DQ2 toggling only at addresses of the erasing sector,
// CFI, RY/BY#, switching the boot-block lockout on (ID mode reports it off),
// and the exact block maps of the AT49F001/002 types.
class JedecChip : public FlashChip {
public:
    explicit JedecChip(const FlashSetup& setup);

    uint8_t Read(const SocketPins& pins, Nanos now) override;
    void Write(const SocketPins& pins, uint8_t value, Nanos now) override;
    void Settle() override;

private:
    enum class Mode : uint8_t { Array, Id, Programming, Erasing };
    struct Span {
        uint32_t first;
        uint32_t end;
    };

    bool HeldInReset(const SocketPins& pins, Nanos now);
    void Finish() override;
    void WriteWhileBusy(uint32_t address, uint8_t value, Nanos now);
    void AddSector(uint32_t address, Nanos now);
    void Command(uint8_t command);
    void ExtendedCommand(uint32_t address, uint8_t command, Nanos now);
    void StartProgram(uint32_t address, uint8_t value, Nanos now);
    void StartErase(Span span, Nanos now);
    Span SectorAt(uint32_t address) const;
    void ToArray();
    uint8_t IdByte(uint32_t lines) const;
    uint8_t Status(Nanos now);

    UnlockDecoder decoder_;
    Mode mode_ = Mode::Array;
    bool programNext_ = false; // A0 accepted: the next write is the byte
    bool inReset_ = false;
    std::vector<Span> sectors_; // being erased
    Nanos windowEnd_ = 0;       // end of the sector-erase time-out
    uint32_t programAddress_ = 0;
    uint8_t programData_ = 0;
};

} // namespace sim
