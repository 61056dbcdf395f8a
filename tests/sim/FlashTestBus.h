#pragma once

#include "sim/ChipModel.h"
#include "sim/FlashParts.h"
#include "sim/JumperWiring.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sim {

// Keeps the notes a chip model makes.
class NoteList : public NoteSink {
public:
    bool Wanted() const override { return true; }
    void Note(const std::string& text) override { notes.push_back(text); }
    std::vector<std::string> notes;
};

// One flash part driven cycle by cycle, with the socket pins wired as the
// jumpers the part needs wire them; every cycle takes one microsecond.
class FlashTestBus {
public:
    explicit FlashTestBus(const std::string& part, Fault fault = Fault::None) : FlashTestBus(part, ChipSettings{fault})
    {
    }
    FlashTestBus(const std::string& part, const ChipSettings& settings)
    {
        FindFlashPart(part, info);
        wiring = JumperWiring::From(JumpersFor(info.pin1, info.pin30) + "3");
        memory.bytes.assign(info.bytes, 0xFF);
        chip = CreateFlashChip(part, memory, settings, &notes);
    }

    uint8_t Read(uint32_t address)
    {
        now += kCycle;
        return chip->Read(Pins(address), now);
    }
    void Write(uint32_t address, uint8_t value)
    {
        now += kCycle;
        chip->Write(Pins(address), value, now);
    }
    // The three-cycle unlock sequence ending in a command.
    void Unlock(uint8_t command, uint32_t first = 0x5555, uint32_t second = 0x2AAA)
    {
        Write(first, 0xAA);
        Write(second, 0x55);
        Write(first, command);
    }
    void Wait(Nanos time) { now += time; }
    // Reads pairs of bytes, a pause apart, until a pair agrees; gives up after the given time.
    bool PollStable(uint32_t address, Nanos limit, Nanos pause = 0)
    {
        for (Nanos end = now + limit; now < end; Wait(pause)) {
            if (Read(address) == Read(address)) {
                return true;
            }
        }
        return false;
    }

    SocketPins Pins(uint32_t address) const
    {
        return SocketPins{address, pin1.value_or(wiring.pin1.At(address)), pin30.value_or(wiring.pin30.At(address))};
    }

    static constexpr Nanos kCycle = 1000;
    PartInfo info;
    ChipMemory memory;
    NoteList notes;
    std::unique_ptr<ChipModel> chip;
    Nanos now = 0;
    std::optional<Level> pin1;  // overrides the jumper wiring of pin 1
    std::optional<Level> pin30; // overrides the jumper wiring of pin 30
    JumperWiring wiring;
};

} // namespace sim
