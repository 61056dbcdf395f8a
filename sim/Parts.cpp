#include "sim/Parts.h"

#include "eprom/EpromTable.h"
#include "sim/EpromChip.h"
#include "sim/FlashParts.h"

namespace sim {

namespace {

bool NameIsShared(const EpromInfo& row)
{
    int count = 0;
    for (const EpromInfo* other = EpromTable; other->id != 0; ++other)
        if (std::string(other->name) == row.name)
            ++count;
    return count > 1;
}

// The board-file name of an EPROM row: its name, or "vendor name" where
// several rows share the name.
std::string EpromPartName(const EpromInfo& row)
{
    return NameIsShared(row) ? std::string(row.vendor) + " " + row.name : std::string(row.name);
}

PartInfo EpromPartInfo(const EpromInfo& row)
{
    PartInfo info;
    info.name = EpromPartName(row);
    info.bytes = static_cast<uint32_t>(row.size) * 128u;
    info.maker = static_cast<uint8_t>(row.id & 0xFF);
    info.device = static_cast<uint8_t>(row.id >> 8);
    info.jumpers = "1111";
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
    for (const EpromInfo* row = EpromTable; row->id != 0; ++row) {
        if (EpromPartName(*row) == name) {
            part.info = EpromPartInfo(*row);
            part.eprom = true;
            return true;
        }
    }
    return false;
}

std::vector<std::string> PartNames()
{
    std::vector<std::string> names = FlashPartNames();
    for (const EpromInfo* row = EpromTable; row->id != 0; ++row)
        names.push_back(EpromPartName(*row));
    return names;
}

std::unique_ptr<ChipModel> CreateChip(const BoardPart& part, ChipMemory& memory, Fault fault, NoteSink* notes)
{
    if (part.eprom)
        return std::make_unique<EpromChip>(memory);
    return CreateFlashChip(part.info.name, memory, fault, notes);
}

} // namespace sim
