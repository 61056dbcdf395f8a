#pragma once

#include "sim/ChipModel.h"

#include <memory>
#include <string>
#include <vector>

namespace sim {

// Describes the flash part of that name; false if there is none.
bool FindFlashPart(const std::string& name, PartInfo& part);
// Every flash part name the board file accepts, in catalogue order.
std::vector<std::string> FlashPartNames();
// Builds the chip model of a part that FindFlashPart knows; memory holds
// exactly the part's bytes.
std::unique_ptr<ChipModel> CreateFlashChip(const std::string& name, ChipMemory& memory, const ChipSettings& settings,
                                           NoteSink* notes);

} // namespace sim
