#include "sim/FlashOperation.h"
#include "tests/sim/FlashTestBus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace sim {
namespace {

constexpr uint8_t kDQ7 = 0x80;
constexpr uint8_t kDQ6 = 0x40;
constexpr uint8_t kDQ2 = 0x04;

// Datasheet facts of the page-write parts.
struct PartCase {
    const char* part;
    uint8_t maker;
    uint8_t device;
    bool idBy90;
    bool idBy60;
    Nanos window; // byte-load window
    Nanos pageWrite;
    Nanos erase;
    bool atmel; // always protected, unloaded bytes indeterminate, dummy write cycles
};

const PartCase kParts[] = {
    {"AT29C512", 0x1F, 0x5D, true, false, 150 * kMicrosecond, 10 * kMillisecond, 20 * kMillisecond, true},
    {"AT29C010A", 0x1F, 0xD5, true, false, 150 * kMicrosecond, 10 * kMillisecond, 20 * kMillisecond, true},
    {"ST29EE010", 0xBF, 0x07, true, true, 200 * kMicrosecond, 5 * kMillisecond, 20 * kMillisecond, false},
    {"SST29EE010", 0xBF, 0x07, true, true, 200 * kMicrosecond, 5 * kMillisecond, 20 * kMillisecond, false},
    {"ST29EE020", 0xBF, 0x10, true, true, 200 * kMicrosecond, 5 * kMillisecond, 20 * kMillisecond, false},
    {"W29EE011 oder AE29F1008", 0xDA, 0xC1, false, true, 200 * kMicrosecond, 10 * kMillisecond, 50 * kMillisecond,
     false},
    {"W29C020 oder AE29F2008", 0xDA, 0x45, true, true, 200 * kMicrosecond, 10 * kMillisecond, 50 * kMillisecond, false},
    {"W29EE512P", 0xDA, 0xC8, true, true, 200 * kMicrosecond, 10 * kMillisecond, 50 * kMillisecond, false},
};

class PageWriteTest : public testing::TestWithParam<PartCase> {};

const ChipSettings kProtected{Fault::None, true};
const ChipSettings kUnprotected{Fault::None, false};

bool ShowsId(FlashTestBus& bus, const PartCase& c) { return bus.Read(0) == c.maker && bus.Read(1) == c.device; }

TEST_P(PageWriteTest, EntersTheIdModeItKnowsAndLeavesItByF0)
{
    const PartCase& c = GetParam();
    FlashTestBus bus(c.part, kProtected); // unprotected, the single F0 below would load a page
    bus.memory.bytes.assign(bus.info.bytes, 0x00);

    bus.Unlock(0x90);
    EXPECT_EQ(ShowsId(bus, c), c.idBy90);
    bus.Write(0x1234, 0xF0);
    EXPECT_FALSE(ShowsId(bus, c));

    bus.Unlock(0x80);
    bus.Write(0x5555, 0xAA);
    bus.Write(0x2AAA, 0x55);
    bus.Write(0x45555, 0x60);
    EXPECT_EQ(ShowsId(bus, c), c.idBy60);
    bus.Unlock(0xF0);
    EXPECT_FALSE(ShowsId(bus, c));
    EXPECT_FALSE(bus.memory.changed);
}

// A protected part ignores a write outside a command sequence; an Atmel part
// runs a dummy write cycle meanwhile.
TEST_P(PageWriteTest, ProtectedPartIgnoresAWriteOutsideACommandSequence)
{
    const PartCase& c = GetParam();
    FlashTestBus bus(c.part, kProtected);
    bus.memory.bytes.assign(bus.info.bytes, 0x00);

    bus.Write(0x100, 0x11);
    EXPECT_EQ(bus.Read(0x100) != bus.Read(0x100), c.atmel) << "DQ6 toggles during a dummy write cycle";
    bus.Wait(c.pageWrite);
    EXPECT_EQ(bus.Read(0x100), 0x00);
    EXPECT_FALSE(bus.memory.changed);
}

TEST_P(PageWriteTest, WritesTheLoadedPageAndWhatThePartLeavesInTheBytesNotLoaded)
{
    const PartCase& c = GetParam();
    FlashTestBus bus(c.part);
    bus.memory.bytes.assign(bus.info.bytes, 0x00);
    const uint32_t page = bus.info.bytes - 256;

    bus.Unlock(0xA0);
    for (uint32_t offset = 0; offset < 100; ++offset) {
        bus.Write(page + offset, static_cast<uint8_t>(offset + 0x80));
    }
    bus.Write(page + 0x7F, 0x5A); // the last load
    bus.Wait(c.window);

    uint8_t first = bus.Read(page + 0x7F);
    uint8_t second = bus.Read(page + 0x7F);
    EXPECT_EQ(first & kDQ7, kDQ7) << "complement of bit 7 of 0x5A";
    EXPECT_NE(first & kDQ6, second & kDQ6);
    bus.Wait(c.pageWrite - 5 * kMicrosecond);
    EXPECT_NE(bus.Read(page + 0x7F), 0x5A) << "still writing";
    bus.Wait(5 * kMicrosecond);
    EXPECT_EQ(bus.Read(page + 0x7F), 0x5A);

    EXPECT_EQ(bus.Read(page), 0x80);
    EXPECT_EQ(bus.Read(page + 99), 0xE3);
    int erased = 0;
    for (uint32_t offset = 100; offset < 0x7F; ++offset) {
        erased += bus.Read(page + offset) == 0xFF;
    }
    EXPECT_EQ(erased == 0x7F - 100, !c.atmel) << "bytes not loaded: FF, or indeterminate on the Atmel parts";
    EXPECT_EQ(bus.Read(page - 1), 0x00);
    EXPECT_EQ(bus.Read(page + 0x80), 0x00);
}

// The unlock cycles are loads too: the window runs from the first of them.
TEST_P(PageWriteTest, APauseLongerThanTheWindowEndsTheSequenceWithNothingWritten)
{
    const PartCase& c = GetParam();
    for (int pauseAfter = 1; pauseAfter <= 3; ++pauseAfter) {
        FlashTestBus bus(c.part, kProtected);
        bus.memory.bytes.assign(bus.info.bytes, 0x00);
        const uint8_t values[] = {0xAA, 0x55, 0xA0};
        const uint32_t addresses[] = {0x5555, 0x2AAA, 0x5555};
        for (int cycle = 0; cycle < 3; ++cycle) {
            bus.Write(addresses[cycle], values[cycle]);
            if (cycle + 1 == pauseAfter) {
                bus.Wait(c.window + kMicrosecond);
            }
        }
        bus.Write(0x200, 0x12);
        bus.chip->Settle();
        EXPECT_EQ(bus.memory.bytes[0x200], 0x00) << "pause after cycle " << pauseAfter;
    }
    FlashTestBus bus(c.part);
    bus.memory.bytes.assign(bus.info.bytes, 0x00);
    bus.Unlock(0xA0);
    bus.Wait(c.window - 3 * kMicrosecond);
    bus.Write(0x200, 0x12);
    bus.chip->Settle();
    EXPECT_EQ(bus.memory.bytes[0x200], 0x12) << "within the window";
}

TEST_P(PageWriteTest, ChipEraseTogglesDQ6ButNotDQ2)
{
    const PartCase& c = GetParam();
    FlashTestBus bus(c.part);
    bus.memory.bytes.assign(bus.info.bytes, 0x00);
    bus.Unlock(0x80);
    bus.Unlock(0x10);

    uint8_t first = bus.Read(0);
    uint8_t second = bus.Read(0);
    EXPECT_EQ(first ^ second, kDQ6);
    EXPECT_EQ((first | second) & (kDQ7 | kDQ2), 0);
    bus.Wait(c.erase - 5 * kMicrosecond);
    EXPECT_NE(bus.Read(0), bus.Read(0));
    bus.Wait(5 * kMicrosecond);
    EXPECT_EQ(bus.Read(0), 0xFF);
    EXPECT_TRUE(std::all_of(bus.memory.bytes.begin(), bus.memory.bytes.end(), [](uint8_t b) { return b == 0xFF; }));
}

INSTANTIATE_TEST_SUITE_P(Parts, PageWriteTest, testing::ValuesIn(kParts));

TEST(PageWriteChip, LoadsWithinTheWindowFillOnePageAndLaterCyclesWaitForTheWrite)
{
    FlashTestBus bus("AT29C010A");
    bus.memory.bytes.assign(bus.info.bytes, 0x00);
    bus.Unlock(0xA0);
    bus.Write(0x200, 0x01);
    bus.Wait(140 * kMicrosecond);
    bus.Write(0x2FF, 0x02); // another page's address: the byte lands in the first page
    bus.Wait(151 * kMicrosecond);
    bus.Unlock(0xA0);
    bus.Write(0x201, 0x03);
    bus.chip->Settle();

    EXPECT_EQ(bus.memory.bytes[0x200], 0x01);
    EXPECT_EQ(bus.memory.bytes[0x27F], 0x02);
    EXPECT_NE(bus.memory.bytes[0x201], 0x03) << "writes during the page write are ignored";
    EXPECT_EQ(bus.memory.bytes[0x2FF], 0x00);
    EXPECT_EQ(bus.notes.notes.front(), "beschaeftigt, Schreibzyklus aa ignoriert");
    EXPECT_EQ(bus.notes.notes.back(), "Seite 00200 geschrieben");
}

// Software data protection: which sequences switch it on or off, and which
// leave it as it is. A write outside a command sequence afterwards shows it.
TEST(PageWriteChip, ProtectionFollowsOnlyTheEnableAndDisableSequences)
{
    struct Cycle {
        uint32_t address;
        uint8_t value;
    };
    const std::vector<Cycle> none;
    const std::vector<Cycle> id90 = {{0x5555, 0xAA}, {0x2AAA, 0x55}, {0x5555, 0x90}};
    const std::vector<Cycle> id60 = {{0x5555, 0xAA}, {0x2AAA, 0x55}, {0x5555, 0x80},
                                     {0x5555, 0xAA}, {0x2AAA, 0x55}, {0x5555, 0x60}};
    const std::vector<Cycle> exitF0 = {{0x5555, 0xAA}, {0x2AAA, 0x55}, {0x5555, 0xF0}};
    const std::vector<Cycle> enable = {{0x5555, 0xAA}, {0x2AAA, 0x55}, {0x5555, 0xA0}, {0x1000, 0x33}};
    const std::vector<Cycle> enableOnly = {{0x5555, 0xAA}, {0x2AAA, 0x55}, {0x5555, 0xA0}};
    const std::vector<Cycle> disable = {{0x5555, 0xAA}, {0x2AAA, 0x55}, {0x5555, 0x80},
                                        {0x5555, 0xAA}, {0x2AAA, 0x55}, {0x5555, 0x20}};
    const std::vector<Cycle> erase = {{0x5555, 0xAA}, {0x2AAA, 0x55}, {0x5555, 0x80},
                                      {0x5555, 0xAA}, {0x2AAA, 0x55}, {0x5555, 0x10}};
    struct Case {
        const char* part;
        std::optional<bool> sdp; // unset: the factory state
        std::vector<std::vector<Cycle>> sequences;
        bool protectedAfter;
    } cases[] = {
        {"ST29EE010", std::nullopt, {}, false},
        {"ST29EE020", std::nullopt, {}, false},
        {"W29EE011 oder AE29F1008", std::nullopt, {}, false},
        {"W29EE512P", std::nullopt, {}, false},
        {"W29C020 oder AE29F2008", std::nullopt, {}, true},
        {"AT29C010A", false, {}, true},
        {"AT29C512", std::nullopt, {disable}, true},
        {"ST29EE010", false, {id90, exitF0, id60, exitF0}, false},
        {"W29EE011 oder AE29F1008", false, {id60, {{0x0000, 0xF0}}}, false},
        {"W29C020 oder AE29F2008", false, {id90, exitF0}, false},
        {"ST29EE010", false, {erase}, false},
        {"ST29EE010", false, {enable}, true},
        {"W29EE512P", false, {enableOnly}, true},
        {"W29C020 oder AE29F2008", std::nullopt, {disable}, false},
        {"ST29EE020", false, {enable, disable}, false},
        {"W29EE011 oder AE29F1008", true, {id90, exitF0, disable, enable}, true},
        {"AT29C020", std::nullopt, {}, false},
        {"AT29C020", std::nullopt, {enableOnly}, true},
        {"AT29C020", true, {disable}, false},
        {"AT29C257", std::nullopt, {}, true},
        {"AT29C257", std::nullopt, {disable}, false},
        {"AT29C257", std::nullopt, {disable, enable}, true},
    };
    for (const Case& c : cases) {
        FlashTestBus bus(c.part, ChipSettings{Fault::None, c.sdp});
        bus.memory.bytes.assign(bus.info.bytes, 0x00);
        for (const std::vector<Cycle>& sequence : c.sequences) {
            for (const Cycle& cycle : sequence) {
                bus.Write(cycle.address, cycle.value);
            }
            bus.Wait(100 * kMillisecond); // past the load window and any write or erase
        }
        bus.memory.bytes[0x305] = 0x00;
        bus.Write(0x305, 0x42);
        bus.Wait(100 * kMillisecond);
        bus.chip->Settle();
        EXPECT_EQ(bus.memory.bytes[0x305] == 0x00, c.protectedAfter) << c.part << " after " << c.sequences.size();
    }
}

// Every Atmel AT29 part with protection on: a plain write stores nothing but
// runs the write timer, reads polling meanwhile; the Winbond and SST parts
// just ignore it.
TEST(PageWriteChip, ProtectedAtmelPartRunsTheWriteTimerOnAPlainWrite)
{
    struct Case {
        const char* part;
        bool timed;
    } cases[] = {{"AT29C512", true},  {"AT29C010A", true}, {"AT29C020", true},
                 {"AT29C040A", true}, {"AT29C257", true},  {"W29C020 oder AE29F2008", false},
                 {"ST29EE010", false}};
    for (const Case& c : cases) {
        FlashTestBus bus(c.part, kProtected);
        bus.memory.bytes.assign(bus.info.bytes, 0x00);
        bus.Write(0x40, 0x7F);
        uint8_t first = bus.Read(0x40);
        uint8_t second = bus.Read(0x40);
        EXPECT_EQ(first != second, c.timed) << c.part;
        EXPECT_EQ(first & kDQ7, c.timed ? kDQ7 : 0) << c.part << ": DQ7 the complement of the byte written";
        bus.Wait(10 * kMillisecond);
        EXPECT_EQ(bus.Read(0x40), 0x00) << c.part;
        EXPECT_EQ(bus.Read(0x40), 0x00) << c.part;
        EXPECT_FALSE(bus.memory.changed) << c.part;
    }
}

// On an unprotected part a write outside a command sequence, a single F0
// included, loads a page: the byte lands, the rest of the page reads FF.
TEST(PageWriteChip, UnprotectedPartTakesAStrayWriteAsAPageLoad)
{
    FlashTestBus bus("W29EE011 oder AE29F1008", kUnprotected);
    bus.memory.bytes.assign(bus.info.bytes, 0x00);
    bus.Write(0x305, 0xF0);
    bus.chip->Settle();
    EXPECT_EQ(bus.memory.bytes[0x305], 0xF0);
    EXPECT_EQ(bus.memory.bytes[0x300], 0xFF);
    EXPECT_EQ(bus.memory.bytes[0x380], 0x00);
}

TEST(PageWriteChip, StartsInTheIdModeAnInterruptedRunLeftItIn)
{
    FlashTestBus bus("ST29EE010", ChipSettings{Fault::None, false, 0x80, true});
    EXPECT_EQ(bus.Read(0), 0xBF);
    EXPECT_EQ(bus.Read(1), 0x07);
    bus.Unlock(0xF0);
    EXPECT_EQ(bus.Read(0), 0xFF);
}

TEST(PageWriteChip, SettleWritesAPageStillBeingLoaded)
{
    FlashTestBus bus("W29EE512P");
    bus.Unlock(0xA0);
    bus.Write(0xFF80, 0x00);
    bus.chip->Settle();
    EXPECT_EQ(bus.memory.bytes[0xFF80], 0x00);
}

TEST(PageWriteChip, TakesA17FromPin30)
{
    FlashTestBus bus("ST29EE020");
    bus.memory.bytes[0x20005] = 0x25;
    EXPECT_EQ(bus.Read(0x20005), 0x25);
    bus.pin30 = Level::Low;
    EXPECT_EQ(bus.Read(0x20005), 0xFF);
}

TEST(PageWriteChip, Faults)
{
    FlashTestBus neverWritten("AT29C512", Fault::ProgramTimeout);
    neverWritten.Unlock(0xA0);
    neverWritten.Write(0, 0x12);
    neverWritten.Wait(300 * kMicrosecond);
    EXPECT_FALSE(neverWritten.PollStable(0, 5 * kSecond, kMillisecond));
    neverWritten.chip->Settle();
    EXPECT_EQ(neverWritten.memory.bytes[0], 0xFF);

    FlashTestBus neverErased("ST29EE010", Fault::EraseTimeout);
    neverErased.memory.bytes[0] = 0x00;
    neverErased.Unlock(0x80);
    neverErased.Unlock(0x10);
    neverErased.Wait(64 * kSecond);
    EXPECT_EQ(neverErased.Read(0) & kDQ7, 0) << "still erasing";
    neverErased.chip->Settle();
    EXPECT_EQ(neverErased.memory.bytes[0], 0x00);

    FlashTestBus halfErased("W29C020 oder AE29F2008", Fault::EraseIncomplete);
    halfErased.memory.bytes.assign(halfErased.info.bytes, 0x00);
    halfErased.Unlock(0x80);
    halfErased.Unlock(0x10);
    halfErased.Wait(50 * kMillisecond);
    EXPECT_EQ(halfErased.Read(0x1FFFF), 0xFF);
    EXPECT_EQ(halfErased.Read(0x20000), 0x00);
}

} // namespace
} // namespace sim
