#pragma once

#include "chips/catalogue/FlashInfo.h"

// The names of the chip-family drivers, in registration order.
inline constexpr const char* kDriverNames[] = {"I28F001", "I28Fxxx", "AMD", "EON", "TMS29", "AT", "SST"};

inline const char* DriverName(Family family) { return kDriverNames[static_cast<int>(family)]; }
