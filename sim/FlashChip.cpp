#include "sim/FlashChip.h"

#include <cstdarg>
#include <cstdio>

namespace sim {

FlashChip::FlashChip(const FlashSetup& setup)
    : part_(*setup.part), memory_(*setup.memory), fault_(setup.settings.fault), notes_(setup.notes),
      addressing_(FlashAddressing::ForPart(Size(), part_.pin30 == PinUse::A17, part_.pin1 == PinUse::A18))
{
}

void FlashChip::ProgramAnd(uint32_t address, uint8_t value) { Store(address, memory_.bytes[address] & value); }

void FlashChip::Store(uint32_t address, uint8_t value)
{
    uint8_t& cell = memory_.bytes[address];
    if (cell != value) {
        cell = value;
        memory_.changed = true;
    }
}

void FlashChip::Erase(uint32_t first, uint32_t end)
{
    for (uint32_t address = first; address < end; ++address) {
        Store(address, 0xFF);
    }
    uint32_t half = Size() / 2;
    if (fault_ == Fault::EraseIncomplete && first <= half && half < end) {
        Store(half, 0x00);
    }
}

bool FlashChip::Busy(uint8_t value)
{
    if (!operation_.Running()) {
        return false;
    }
    if (operation_.FirstRefusal()) {
        Note("beschaeftigt, Schreibzyklus %02x ignoriert", value);
    }
    return true;
}

void FlashChip::Note(const char* format, ...) const
{
    if (notes_ == nullptr || !notes_->Wanted()) {
        return;
    }
    char text[128];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    notes_->Note(text);
}

} // namespace sim
