#pragma once

#include "chips/FlashModule.h"

#include <cstring>

// The registered driver of that name; null if there is none.
inline FlashModule* Driver(const char* name)
{
    for (Module* module : Registrierer())
        if (std::strcmp(module->DisplayName(), name) == 0)
            return static_cast<FlashModule*>(module);
    return nullptr;
}

// A chip type of a registered driver, by ID.
inline const FlashInfo& Chip(const char* driver, uint16_t id) { return *Driver(driver)->FindInfo(id); }
