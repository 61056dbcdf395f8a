#include "sim/FlashParts.h"

#include "chips/families/Catalogue.h"
#include "sim/BootBlockChip.h"
#include "sim/Intel28F0x0Chip.h"
#include "sim/JedecChip.h"
#include "sim/PageWriteChip.h"

#include <cstring>

namespace sim {

namespace {

// Other names under which the board file accepts a catalogue part.
struct PartAlias {
    const char* alias;
    const char* name;
};
constexpr PartAlias kAliases[] = {{"SST29EE010", "ST29EE010"}};

const CatalogueRow* FindRow(const std::string& name) {
    std::string wanted = name;
    for (const PartAlias& alias : kAliases) {
        if (name == alias.alias) {
            wanted = alias.name;
        }
    }
    for (const CatalogueRow& row : kCatalogue) {
        if (wanted == row.name) {
            return &row;
        }
    }
    return nullptr;
}

constexpr uint8_t kSstMaker = 0xBF;
constexpr uint8_t kWinbondMaker = 0xDA;
constexpr uint16_t kTopBootId = 0x9489;

bool DriverIs(const CatalogueRow& row, const char* driver) { return std::strcmp(row.driver, driver) == 0; }

uint32_t BytesOf(const CatalogueRow& row) { return uint32_t{row.size} * 128; }

// The 002 types, wired with pin 1 to the rail, have RESET# there.
JedecTraits JedecTraitsOf(const CatalogueRow& row) {
    JedecTraits traits;
    traits.commandMask = DriverIs(row, "TMS29") ? 0x7FFF : 0x7FF;
    traits.eonIdLayout = DriverIs(row, "EON");
    traits.resetOnPin1 = row.jumpers[1] == '3';
    return traits;
}

PageWriteTraits PageWriteTraitsOf(uint8_t maker) {
    PageWriteTraits traits;
    traits.idBy90 = maker != kWinbondMaker;
    traits.idBy60 = maker == kSstMaker || maker == kWinbondMaker;
    traits.pageWriteTime = (maker == kSstMaker ? 5 : 10) * kMillisecond;
    traits.eraseTime = (maker == kWinbondMaker ? 50 : 20) * kMillisecond;
    return traits;
}

// The catalogue's driver names the command set.
std::unique_ptr<ChipModel> CreateModel(const CatalogueRow& row, const FlashSetup& setup) {
    if (DriverIs(row, "I28F001")) {
        return std::make_unique<BootBlockChip>(setup, row.id == kTopBootId);
    }
    if (DriverIs(row, "I28Fxxx")) {
        return std::make_unique<Intel28F0x0Chip>(setup);
    }
    if (DriverIs(row, "AT") || DriverIs(row, "SST")) {
        return std::make_unique<PageWriteChip>(setup, PageWriteTraitsOf(setup.maker));
    }
    return std::make_unique<JedecChip>(setup, JedecTraitsOf(row));
}

} // namespace

bool FindFlashPart(const std::string& name, PartInfo& part) {
    const CatalogueRow* row = FindRow(name);
    if (row == nullptr) {
        return false;
    }
    part.name = name;
    part.bytes = BytesOf(*row);
    part.maker = static_cast<uint8_t>(row->id & 0xFF);
    part.device = static_cast<uint8_t>(row->id >> 8);
    part.jumpers = row->jumpers;
    part.fiveVoltOnly = row->jumpers[2] != '3';
    return true;
}

std::vector<std::string> FlashPartNames() {
    std::vector<std::string> names;
    for (const CatalogueRow& row : kCatalogue) {
        names.emplace_back(row.name);
        for (const PartAlias& alias : kAliases) {
            if (std::strcmp(alias.name, row.name) == 0) {
                names.emplace_back(alias.alias);
            }
        }
    }
    return names;
}

std::unique_ptr<ChipModel> CreateFlashChip(const std::string& name, ChipMemory& memory, Fault fault,
                                           NoteSink* notes) {
    const CatalogueRow* row = FindRow(name);
    if (row == nullptr) {
        return nullptr;
    }
    memory.bytes.resize(BytesOf(*row), 0xFF);
    FlashSetup setup;
    setup.memory = &memory;
    setup.maker = static_cast<uint8_t>(row->id & 0xFF);
    setup.device = static_cast<uint8_t>(row->id >> 8);
    setup.fault = fault;
    setup.notes = notes;
    return CreateModel(*row, setup);
}

} // namespace sim
