#pragma once

#include <cstdint>

class FlashModule;
struct FlashInfo;

// One detection hit: a driver that knows the ID it read, and the chip type.
struct FlashDetect {
    uint16_t id;
    FlashModule& module;
    const FlashInfo& info;
};
