#include "chips/catalogue/EraseUnits.h"

namespace {

// Units of equal size from first up to end.
void AddEqual(std::vector<EraseUnit>& units, uint32_t first, uint32_t end, uint32_t bytes)
{
    for (uint32_t at = first; at < end && bytes != 0; at += bytes)
        units.push_back(EraseUnit{at, end - at < bytes ? end - at : bytes, false});
}

// The boot sectors from the boot end inward, then the main sectors.
std::vector<EraseUnit> BootMap(const FlashInfo& info, bool top)
{
    uint32_t chip = ChipBytes(info);
    std::vector<EraseUnit> fromBoot;
    uint32_t taken = 0;
    for (const uint32_t* size = info.erase.boot; size && *size && taken + *size <= chip; ++size) {
        fromBoot.push_back(EraseUnit{top ? chip - taken - *size : taken, *size, fromBoot.empty()});
        taken += *size;
    }
    std::vector<EraseUnit> units;
    if (top) {
        AddEqual(units, 0, chip - taken, info.erase.bytes);
        units.insert(units.end(), fromBoot.rbegin(), fromBoot.rend());
    } else {
        units = fromBoot;
        AddEqual(units, taken, chip, info.erase.bytes);
    }
    return units;
}

} // namespace

std::vector<EraseUnit> EraseUnitsOf(const FlashInfo& info)
{
    uint32_t chip = ChipBytes(info);
    std::vector<EraseUnit> units;
    switch (info.erase.kind) {
    case EraseKind::BootTop:
        return BootMap(info, true);
    case EraseKind::BootBottom:
        return BootMap(info, false);
    case EraseKind::Uniform:
    case EraseKind::Page:
        AddEqual(units, 0, chip, info.erase.bytes);
        return units;
    case EraseKind::WholeChip:
        break;
    }
    units.push_back(EraseUnit{0, chip, false});
    return units;
}

EraseUnit EraseUnitAt(const FlashInfo& info, uint32_t address)
{
    for (const EraseUnit& unit : EraseUnitsOf(info))
        if (address - unit.first < unit.bytes)
            return unit;
    return EraseUnit{0, ChipBytes(info), false};
}
