#pragma once

#include "chips/FlashModule.h"

#include <cstdint>
#include <utility>
#include <vector>

// A driver that only records what the generic operations ask of it. It
// joins the registry like every driver and leaves it again when destroyed.
class RecordingModule : public FlashModule {
public:
    RecordingModule() : FlashModule("Test") {}
    ~RecordingModule() override { Registrierer().Remove(this); }

    void Reset(const BoardAccess&) override { ++resets; }
    void EnterIdMode(const BoardAccess&) override {}
    bool EraseChip(const BoardAccess&, const FlashInfo&, const char*& error) override
    {
        ++erases;
        if (eraseError)
            error = eraseError;
        return !eraseError;
    }
    bool WriteBlock(const BoardAccess&, const FlashInfo&, const uint8_t* data, uint32_t address,
                    const char*& error) override
    {
        blocks.emplace_back(address, std::vector<uint8_t>(data, data + 128));
        if (address == failingBlock && blockError)
            error = blockError;
        if (address == failingBlock && pollTimesOut)
            return PassUp(kPollTimedOut);
        return address != failingBlock;
    }

    std::vector<std::pair<uint32_t, std::vector<uint8_t>>> blocks;
    uint32_t failingBlock = UINT32_MAX;
    const char* blockError = nullptr;
    bool pollTimesOut = false; // the failing block's poll passes up a time-out
    const char* eraseError = nullptr;
    int resets = 0;
    int erases = 0;
};
