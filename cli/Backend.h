#pragma once

#include "platform/Platform.h"

#include <memory>

// The platform backend of this run: the virtual board named by BRENNER_BOARD,
// else the real ports. Ends the program with status 8 when it cannot be used.
std::unique_ptr<Platform> OpenBackend();
