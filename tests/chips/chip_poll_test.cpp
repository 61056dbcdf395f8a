#include "tests/chips/Drivers.h"
#include "tests/chips/ScriptedChip.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

// Every read of the chip costs a second, so the watch of each poll runs out
// on its 101st look, the first that reads the clock. A chip that shows itself
// done on exactly that look has done what was asked: the last read decides,
// not the watch.
TEST(ChipPoll, ChipDoneOnTheLookWhereTheWatchRunsOutHasDone)
{
    struct Case {
        const char* name;
        // The chip's answer to its nth read, given what it holds there.
        std::function<uint8_t(unsigned n, uint8_t stored)> answer;
        std::function<bool(ScriptedChip& chip, const char*& error)> run;
    };
    const std::vector<uint8_t> data(256, 0x3C);
    auto readsBackOnTheLastLook = [](unsigned n, uint8_t stored) {
        return static_cast<uint8_t>(n % 101 == 0 ? stored : ~stored);
    };
    const Case cases[] = {
        {"29F byte program", readsBackOnTheLastLook,
         [&](ScriptedChip& chip, const char*& error) {
             return Driver("AMD")->WriteBlock(chip.Board(), Chip("AMD", 0x2001), data.data(), 0x100, error);
         }},
        {"page-write load", readsBackOnTheLastLook,
         [&](ScriptedChip& chip, const char*& error) {
             return Driver("AT")->WriteBlock(chip.Board(), Chip("AT", 0x5D1F), data.data(), 0x100, error);
         }},
        {"29F chip erase", [](unsigned n, uint8_t) { return static_cast<uint8_t>(n <= 200 && n % 2 ? 0x40 : 0x00); },
         [](ScriptedChip& chip, const char*& error) {
             return Driver("AMD")->EraseChip(chip.Board(), Chip("AMD", 0x2001), error);
         }},
        {"boot-block erase", [](unsigned n, uint8_t) { return static_cast<uint8_t>(n % 101 == 0 ? 0x80 : 0x00); },
         [](ScriptedChip& chip, const char*& error) {
             return Driver("I28F001")->EraseChip(chip.Board(), Chip("I28F001", 0x9489), error);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedChip chip;
        unsigned reads = 0;
        chip.data = [&](uint32_t address) {
            ++chip.seconds;
            return c.answer(++reads, chip.memory[address % chip.memory.size()]);
        };
        const char* error = "";
        testing::internal::CaptureStdout();
        EXPECT_TRUE(c.run(chip, error));
        testing::internal::GetCapturedStdout();
        EXPECT_STREQ(error, "");
        EXPECT_GE(reads, 101u);
    }
}
