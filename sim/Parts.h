#pragma once

#include "sim/ChipModel.h"

#include <memory>
#include <string>
#include <vector>

namespace sim {

// A part the board can hold: a flash chip of the catalogue or a UV EPROM.
struct BoardPart {
    PartInfo info;
    bool eprom = false;
};

// Looks a part up by the name the board file uses; false if there is none.
bool FindPart(const std::string& name, BoardPart& part);
// Every accepted part name: the flash parts in catalogue order, then the EPROMs.
std::vector<std::string> PartNames();
// Builds the model of a part found by FindPart; memory holds the part's bytes.
std::unique_ptr<ChipModel> CreateChip(const BoardPart& part, ChipMemory& memory, const ChipSettings& settings,
                                      NoteSink* notes);

} // namespace sim
