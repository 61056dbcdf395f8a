#include "sim/EpromChip.h"

namespace sim {

namespace {
constexpr uint32_t k256K = 256 * 1024;
constexpr uint32_t kA18 = 1u << 18;
constexpr uint32_t kA19 = 1u << 19;
} // namespace

EpromChip::EpromChip(const ChipMemory& memory)
    : memory(memory), mask(static_cast<uint32_t>(memory.bytes.size()) - 1), swapHighBits(memory.bytes.size() > k256K)
{
}

uint32_t EpromChip::ChipAddress(uint32_t address) const
{
    if (swapHighBits) {
        uint32_t a18 = (address & kA19) >> 1;
        uint32_t a19 = (address & kA18) << 1;
        address = (address & ~(kA18 | kA19)) | a18 | a19;
    }
    return address & mask;
}

uint8_t EpromChip::Read(const SocketPins& pins, Nanos) { return memory.bytes[ChipAddress(pins.address)]; }

void EpromChip::Write(const SocketPins&, uint8_t, Nanos) {}

void EpromChip::Settle() {}

} // namespace sim
