#pragma once

#include "sim/FlashChip.h"
#include "sim/UnlockDecoder.h"

#include <cstdint>

namespace sim {

// 5 V flash with software data protection that takes a page (128 bytes) in one
// burst after AA/55/A0 and then rewrites the whole page internally. The unlock
// cycles and the loads share one byte-load window: a longer pause ends the load.
// Software data protection comes on at the end of a load opened by AA/55/A0
// and goes off by AA/55/80/AA/55/20 where the part has that sequence; ID entry
// and exit leave it as it is.
//
// Not modelled: the hardware protection by WE#/CE# glitches and low Vcc,
// switching the boot-block lockout on (ID mode reports it off), and an unlock cycle lost when an unprotected part takes
// the cycle after it as a page load.
class PageWriteChip : public FlashChip {
public:
    explicit PageWriteChip(const FlashSetup& setup);

    uint8_t Read(const SocketPins& pins, Nanos now) override;
    void Write(const SocketPins& pins, uint8_t value, Nanos now) override;
    void Settle() override;

private:
    static constexpr uint32_t kLargestPage = 256;

    enum class Mode : uint8_t { Array, Id, Loading, Writing, Erasing };

    void Advance(Nanos now);
    void Finish() override;
    void Load(uint32_t address, uint8_t value, Nanos now);
    void Command(uint8_t command, Nanos now);
    void ExtendedCommand(uint32_t address, uint8_t command, Nanos now);
    void StrayWrite(uint32_t address, uint8_t value, Nanos now);
    void ToArray();
    void SetProtection(bool on);
    uint8_t UnloadedByte(uint32_t address) const;
    uint8_t Status();

    UnlockDecoder decoder_;
    Mode mode_ = Mode::Array;
    bool protected_;
    bool armed_ = false;    // AA/55/A0 accepted: the next write is the first load
    bool enabling_ = false; // the running load was opened by AA/55/A0: protection follows
    bool dummy_ = false;    // the running write cycle stores nothing
    Nanos lastCycle_ = 0;   // the window runs from here
    uint32_t pageBase_ = 0;
    uint8_t lastLoaded_ = 0;
    const uint32_t pageSize_;
    uint8_t page_[kLargestPage] = {};
    bool loaded_[kLargestPage] = {};
};

} // namespace sim
