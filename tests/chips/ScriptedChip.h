#pragma once

#include "hardware/Pio.h"
#include "tests/fakes/RecordingPlatform.h"

#include <functional>
#include <map>
#include <utility>
#include <vector>

// A chip in one socket of a board at 0x1F0, as much as the drivers need: the
// port latches read back what was written; an unlock 0x5555 <- AA,
// 0x2AAA <- 55 (or 0x555/0x2AA while shortUnlock) with 0x90 or 0x60 enters
// ID mode, 0xF0 or 0xFF leaves it; after an unlock with 0xA0 every data
// write up to the next data read is programmed. Command cycles compare the
// address lines in commandLines. The other socket is empty.
class ScriptedChip : public RecordingPlatform {
public:
    static constexpr uint16_t kBase = 0x1F0;

    explicit ScriptedChip(uint32_t bytes = 0x20000, int16_t socket = kSocketDip32) : memory(bytes, 0xFF), socket(socket)
    {
        data = [this](uint32_t address) { return Stored(address); };
        reader = [this](uint16_t port) { return Answer(port); };
    }

    BoardAccess Board(int16_t hardware = kRevE) const { return {kBase, hardware, socket}; }
    uint32_t Address() const { return latch[2] | latch[1] << 8 | (latch[0] & 0x0F) << 16; }

    void Out(uint16_t port, uint8_t value) override
    {
        RecordingPlatform::Out(port, value);
        if (port >= kBase && port <= kBase + kPortC)
            latch[port - kBase] = value;
        else if (port == Board().DataPort())
            Command(value);
    }

    std::vector<uint8_t> memory;
    std::map<uint16_t, uint8_t> idArea; // ID-mode answers by A0-A15
    bool shortUnlock = true;
    uint16_t commandLines = 0xFFFF; // 0x0FFF: a chip that compares A0-A11
    // Answers of the data port by address; by default the ID area or memory.
    std::function<uint8_t(uint32_t address)> data;
    std::vector<std::pair<uint32_t, uint8_t>> programmed;

private:
    uint8_t Stored(uint32_t address) const
    {
        if (!idMode)
            return memory[address % memory.size()];
        auto found = idArea.find(static_cast<uint16_t>(address));
        return found == idArea.end() ? 0xFF : found->second;
    }

    uint8_t Answer(uint16_t port)
    {
        if (port >= kBase && port <= kBase + kPortC)
            return latch[port - kBase];
        if (port != Board().DataPort())
            return 0xFF;
        programming = false;
        return data(Address());
    }

    void Command(uint8_t value)
    {
        uint16_t address = static_cast<uint16_t>(Address() & commandLines);
        if (programming) {
            memory[Address() % memory.size()] = value;
            programmed.emplace_back(Address(), value);
            return;
        }
        if (value == 0xF0 || value == 0xFF) {
            idMode = false;
            step = 0;
            return;
        }
        uint16_t first = longUnlock ? 0x5555 : 0x555;
        switch (step) {
        case 0:
            longUnlock = address == 0x5555;
            step = value == 0xAA && (longUnlock || (shortUnlock && address == 0x555)) ? 1 : 0;
            break;
        case 1:
            step = value == 0x55 && address == (longUnlock ? 0x2AAA : 0x2AA) ? 2 : 0;
            break;
        default:
            step = 0;
            if (address != first)
                break;
            idMode = idMode || value == 0x90 || value == 0x60;
            programming = value == 0xA0;
        }
    }

    int16_t socket;
    uint8_t latch[3] = {};
    int step = 0;
    bool longUnlock = true;
    bool idMode = false;
    bool programming = false;
};
