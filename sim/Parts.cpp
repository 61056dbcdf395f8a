#include "sim/Parts.h"

#include "sim/EpromChip.h"
#include "sim/EpromPartTable.h"
#include "sim/FlashParts.h"

namespace sim {

namespace {

bool NameIsShared(const EpromPart& row)
{
    int count = 0;
    for (const EpromPart& other : kEpromParts)
        if (std::string(other.name) == row.name)
            ++count;
    return count > 1;
}

// The board-file name of an EPROM row: its name, or "vendor name" where
// several rows share the name.
std::string EpromPartName(const EpromPart& row)
{
    return NameIsShared(row) ? std::string(row.vendor) + " " + row.name : std::string(row.name);
}

PartInfo EpromPartInfo(const EpromPart& row, const std::string& name)
{
    PartInfo info;
    info.name = name;
    info.bytes = row.bytes;
    info.maker = row.maker;
    info.device = row.device;
    // The EPROM read drives pins 1 and 30 as address lines.
    info.pin1 = PinUse::A18;
    info.pin30 = PinUse::A17;
    info.fiveVoltOnly = false;
    return info;
}

} // namespace

bool FindPart(const std::string& name, BoardPart& part)
{
    if (FindFlashPart(name, part.info)) {
        part.eprom = false;
        return true;
    }
    std::string rowName = name;
    for (const PartAlias& alias : kEpromPartAliases)
        if (name == alias.alias)
            rowName = alias.name;
    for (const EpromPart& row : kEpromParts) {
        if (EpromPartName(row) == rowName) {
            part.info = EpromPartInfo(row, name);
            part.eprom = true;
            return true;
        }
    }
    return false;
}

std::vector<std::string> PartNames()
{
    std::vector<std::string> names = FlashPartNames();
    for (const EpromPart& row : kEpromParts) {
        std::string rowName = EpromPartName(row);
        names.push_back(rowName);
        for (const PartAlias& alias : kEpromPartAliases)
            if (rowName == alias.name)
                names.push_back(alias.alias);
    }
    return names;
}

std::unique_ptr<ChipModel> CreateChip(const BoardPart& part, ChipMemory& memory, const ChipSettings& settings,
                                      NoteSink* notes)
{
    if (part.eprom)
        return std::make_unique<EpromChip>(memory);
    return CreateFlashChip(part.info.name, memory, settings, notes);
}

} // namespace sim
