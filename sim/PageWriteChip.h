#pragma once

#include "sim/FlashChip.h"
#include "sim/FlashOperation.h"

#include <cstdint>

namespace sim {

// What tells the page-write parts apart.
struct PageWriteTraits {
    bool idBy90 = true;  // AA/55/90 enters the ID mode
    bool idBy60 = false; // AA/55/80/AA/55/60 enters the ID mode
    Nanos pageWriteTime = 0;
    Nanos eraseTime = 0;
};

// 5 V flash with software data protection that takes a 128-byte page in one
// burst after AA/55/A0 and then rewrites the whole page internally.
class PageWriteChip : public FlashChip {
public:
    PageWriteChip(const FlashSetup& setup, const PageWriteTraits& traits);

    uint8_t Read(const SocketPins& pins, Nanos now) override;
    void Write(const SocketPins& pins, uint8_t value, Nanos now) override;
    void Settle() override;

private:
    static constexpr uint32_t kPageSize = 128;

    // Armed: the protection is open and the next write is the first load of a page.
    enum class Mode : uint8_t { Array, Id, Armed, Loading, Writing, Erasing };
    // Cycles a command sequence expects next; each chain runs in this order.
    enum class Step : uint8_t { Unlock1, Unlock2, Command, Extended1, Extended2, ExtendedCommand };

    void CatchUp(Nanos now);
    void StartPageWrite(Nanos start);
    void Finish();
    void Load(uint32_t address, uint8_t value, Nanos now);
    void Sequence(uint32_t lines, uint8_t value, Nanos now);
    bool Execute(uint8_t command);
    bool ExecuteExtended(uint8_t command, Nanos now);
    void ToArray();
    uint8_t Status();

    const PageWriteTraits traits_;
    Mode mode_ = Mode::Array;
    Step step_ = Step::Unlock1;
    FlashOperation operation_;
    uint32_t pageBase_ = 0;
    Nanos lastLoad_ = 0;
    uint8_t lastLoaded_ = 0;
    uint8_t page_[kPageSize] = {};
    bool loaded_[kPageSize] = {};
};

} // namespace sim
