#pragma once

#include <cstdint>

namespace sim {

// Follows the JEDEC unlock cycles AA at 5555 and 55 at 2AAA that open a
// command, and the second pair after 80 that opens an extended command,
// comparing only the address lines the part decodes. Parts that decode fewer
// than A0-A14 name the addresses 555 and 2AA in their datasheets.
class UnlockDecoder {
public:
    enum class Cycle : uint8_t { Unlock, Command, ExtendedCommand, Stray };

    explicit UnlockDecoder(uint32_t lines)
        : lines_(lines), first_(lines >= 0x7FFF ? 0x5555 : 0x555), second_(lines >= 0x7FFF ? 0x2AAA : 0x2AA)
    {
    }

    // Classifies one write cycle. A stray cycle ends the sequence; one that
    // is AA at 5555 opens the next at once.
    Cycle Feed(uint32_t address, uint8_t value)
    {
        bool at5555 = At5555(address);
        bool at2AAA = (address & lines_) == second_;
        switch (step_) {
        case Step::Unlock1:
        case Step::Extended1:
            if (at5555 && value == 0xAA) {
                step_ = static_cast<Step>(static_cast<uint8_t>(step_) + 1);
                return Cycle::Unlock;
            }
            break;
        case Step::Unlock2:
        case Step::Extended2:
            if (at2AAA && value == 0x55) {
                step_ = static_cast<Step>(static_cast<uint8_t>(step_) + 1);
                return Cycle::Unlock;
            }
            break;
        case Step::Command:
            if (at5555) {
                step_ = Step::Unlock1;
                return Cycle::Command;
            }
            break;
        case Step::ExtendedCommand: // sector erase names its sector, not 5555
            step_ = Step::Unlock1;
            return Cycle::ExtendedCommand;
        }
        step_ = at5555 && value == 0xAA ? Step::Unlock2 : Step::Unlock1;
        return Cycle::Stray;
    }

    bool At5555(uint32_t address) const { return (address & lines_) == first_; }
    // After the command 80: the next cycles are the second unlock pair.
    void Extend() { step_ = Step::Extended1; }
    void Reset() { step_ = Step::Unlock1; }
    // True between the first unlock cycle and the command.
    bool InSequence() const { return step_ != Step::Unlock1; }

private:
    enum class Step : uint8_t { Unlock1, Unlock2, Command, Extended1, Extended2, ExtendedCommand };

    uint32_t lines_;
    uint32_t first_;
    uint32_t second_;
    Step step_ = Step::Unlock1;
};

} // namespace sim
