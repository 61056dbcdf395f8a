#pragma once

#include <cstdint>
#include <string>

// The warning for a register block of 8 ports that a kernel driver has
// claimed, from the text of /proc/ioports; empty when no driver holds any of
// its ports.
std::string PortClaimWarning(const std::string& ioports, uint16_t from);
