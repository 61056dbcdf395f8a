#include "sim/FlashParts.h"

#include "sim/BootBlockChip.h"
#include "sim/FlashPartTable.h"
#include "sim/Intel28F0x0Chip.h"
#include "sim/JedecChip.h"
#include "sim/PageWriteChip.h"

#include <cstring>

namespace sim {

namespace {

std::unique_ptr<ChipModel> CreateModel(const FlashPart& row, const FlashSetup& setup)
{
    switch (row.commands) {
    case CommandSet::BootBlock:
        return std::make_unique<BootBlockChip>(setup);
    case CommandSet::Bulk28F:
        return std::make_unique<Intel28F0x0Chip>(setup);
    case CommandSet::PageWrite:
        return std::make_unique<PageWriteChip>(setup);
    case CommandSet::Jedec:
        break;
    }
    return std::make_unique<JedecChip>(setup);
}

} // namespace

bool FindFlashPart(const std::string& name, PartInfo& part)
{
    const FlashPart* row = FindFlashPartRow(name.c_str());
    if (row == nullptr) {
        return false;
    }
    part.name = name;
    part.bytes = row->bytes;
    part.maker = row->maker;
    part.device = row->device;
    part.pin1 = row->pin1;
    part.pin30 = row->pin30;
    part.fiveVoltOnly = row->pin1 != PinUse::Vpp;
    return true;
}

std::vector<std::string> FlashPartNames()
{
    std::vector<std::string> names;
    for (size_t i = 0; i < kFlashPartCount; ++i) {
        names.emplace_back(kFlashParts[i].name);
        for (size_t a = 0; a < kFlashPartAliasCount; ++a) {
            if (std::strcmp(kFlashPartAliases[a].name, kFlashParts[i].name) == 0) {
                names.emplace_back(kFlashPartAliases[a].alias);
            }
        }
    }
    return names;
}

std::unique_ptr<ChipModel> CreateFlashChip(const std::string& name, ChipMemory& memory, const ChipSettings& settings,
                                           NoteSink* notes)
{
    const FlashPart* row = FindFlashPartRow(name.c_str());
    if (row == nullptr) {
        return nullptr;
    }
    memory.bytes.resize(row->bytes, 0xFF);
    FlashSetup setup;
    setup.part = row;
    setup.memory = &memory;
    setup.settings = settings;
    setup.notes = notes;
    return CreateModel(*row, setup);
}

} // namespace sim
