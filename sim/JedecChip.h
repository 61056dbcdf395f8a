#pragma once

#include "sim/FlashChip.h"
#include "sim/FlashOperation.h"

#include <cstdint>

namespace sim {

// What tells the JEDEC parts apart.
struct JedecTraits {
    uint32_t commandMask = 0x7FF; // address lines compared with 5555 and 2AAA
    bool eonIdLayout = false;     // continuation code 7F at 0 and 1, codes at 100 and 101
    bool resetOnPin1 = false;     // RESET# at pin 1: held in reset while it is low or open
};

// 5 V flash with the JEDEC command set: unlock cycles at 5555/2AAA, byte
// program with data polling and toggle bit, chip erase, autoselect.
class JedecChip : public FlashChip {
public:
    JedecChip(const FlashSetup& setup, const JedecTraits& traits);

    uint8_t Read(const SocketPins& pins, Nanos now) override;
    void Write(const SocketPins& pins, uint8_t value, Nanos now) override;
    void Settle() override;

private:
    enum class Mode : uint8_t { Array, Id, Programming, Erasing };
    // Cycles a command sequence expects next; each chain runs in this order.
    enum class Step : uint8_t { Unlock1, Unlock2, Command, Erase1, Erase2, EraseCommand, ProgramData };

    bool HeldInReset(const SocketPins& pins, Nanos now);
    void CatchUp(Nanos now);
    void Finish();
    void WriteWhileBusy(uint8_t value, Nanos now);
    void Sequence(uint32_t lines, uint32_t address, uint8_t value, Nanos now);
    bool Execute(uint8_t command);
    void StartProgram(uint32_t address, uint8_t value, Nanos now);
    void StartErase(Nanos now);
    void ToArray();
    uint8_t IdByte(uint32_t lines) const;
    uint8_t Status(Nanos now);

    const JedecTraits traits_;
    Mode mode_ = Mode::Array;
    Step step_ = Step::Unlock1;
    bool inReset_ = false;
    FlashOperation operation_;
    uint32_t programAddress_ = 0;
    uint8_t programData_ = 0;
};

} // namespace sim
