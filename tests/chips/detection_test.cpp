#include "chips/Detection.h"
#include "chips/FlashModule.h"
#include "chips/ProbePages.h"
#include "support/Diag.h"
#include "tests/chips/Drivers.h"
#include "tests/chips/ScriptedChip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <map>
#include <string>

namespace {

class Detection : public testing::Test {
protected:
    void SetUp() override { debugLevel = 1; }
    void TearDown() override { debugLevel = 0; }

    // Runs the pass; keeps what it printed.
    const FlashDetect* Run()
    {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const FlashDetect* chosen = DetectChip(chip.Board(), hits);
        err = testing::internal::GetCapturedStderr();
        out = testing::internal::GetCapturedStdout();
        return chosen;
    }

    ScriptedChip chip;
    TqDList<FlashDetect> hits;
    std::string out;
    std::string err;
};

} // namespace

TEST_F(Detection, IdOfTwoDriversChoosesTheFirstRegistered)
{
    chip.idArea = {{0, 0x01}, {1, 0x20}};
    const FlashDetect* chosen = Run();
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(hits.Count(), 2);
    EXPECT_STREQ(chosen->info.name, "AM29F010");
    EXPECT_STREQ(chosen->module.name, "AMD");
    EXPECT_EQ(out, "found(     AMD):2001:   AM29F010 Advanced Micro Devices");
    EXPECT_EQ(err, "t Module:  I28F001 ffff\n"
                   "t Module:  I28Fxxx ffff\n"
                   "t  l(2001) s(2001)\n"
                   "t Module:      AMD 2001\n"
                   "t Module:      EON 2001\n"
                   "t Module:    TMS29 2001\n"
                   "t Module:       AT 2001\n"
                   "t Module:      SST 2001\n"
                   "t found(     AMD):2001:   AM29F010 Advanced Micro Devices\n"
                   "t found(   TMS29):2001:  AM29F010B Advanced Micro Devices\n");
}

// A continuation code as maker byte sends the EON driver to 0x100 and 0x101,
// whether the device byte is one too or already the device code.
TEST_F(Detection, EonFollowsTheContinuationCodeOthersDoNot)
{
    struct Case {
        std::map<uint16_t, uint8_t> idArea;
        const char* found;
        const char* eonRead;
        const char* tmsRead;
    };
    for (const Case& c : {Case{{{0, 0x7F}, {1, 0x7F}, {0x100, 0x1C}, {0x101, 0x92}},
                               "found(     EON):921c: EN29F002(N)T EON Silicon Devices",
                               "t Module:      EON 921c\n",
                               "t Module:    TMS29 7f7f\n"},
                          Case{{{0, 0x7F}, {1, 0x20}, {0x100, 0x1C}, {0x101, 0x20}},
                               "found(     EON):201c:   EN29F010 EON Silicon Devices",
                               "t Module:      EON 201c\n",
                               "t Module:    TMS29 207f\n"}}) {
        SCOPED_TRACE(c.found);
        chip.idArea = c.idArea;
        hits.DeleteAll();
        const FlashDetect* chosen = Run();
        ASSERT_NE(chosen, nullptr);
        EXPECT_EQ(hits.Count(), 1);
        EXPECT_EQ(out, c.found);
        EXPECT_NE(err.find(c.eonRead), std::string::npos);
        EXPECT_NE(err.find(c.tmsRead), std::string::npos);
    }
}

TEST_F(Detection, AmdRefusesAChipThatIgnoresTheShortUnlock)
{
    chip.idArea = {{0, 0x01}, {1, 0x20}};
    chip.shortUnlock = false;
    const FlashDetect* chosen = Run();
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(hits.Count(), 1);
    EXPECT_STREQ(chosen->info.name, "AM29F010B");
    EXPECT_NE(err.find("t  l(2001) s(ffff)\nt Module:      AMD 0000\n"), std::string::npos);
}

// Only a socket that reads 0xFF for every driver gets the question about the
// chip and the socket.
TEST_F(Detection, UnknownChipAndEmptySocket)
{
    const std::string unknown = "unbekannter Typ. (die Option -debug bringt zusätzliche Informationen)";
    struct Case {
        std::map<uint16_t, uint8_t> idArea;
        std::string expected;
    };
    const Case cases[] = {
        {{}, unknown + "\nSteckt ein Chip in der gewählten Fassung, richtig herum, und nennt -socket diese Fassung?\n"},
        {{{0, 0x12}, {1, 0x34}}, unknown},
    };
    for (const Case& c : cases) {
        chip.idArea = c.idArea;
        EXPECT_EQ(Run(), nullptr);
        EXPECT_EQ(hits.Count(), 0);
        EXPECT_EQ(out, c.expected);
        size_t modules = 0;
        for (size_t at = err.find("Module:"); at != std::string::npos; at = err.find("Module:", at + 1))
            ++modules;
        EXPECT_EQ(modules, 7u);
    }
}

TEST_F(Detection, TracesAreSilentAtLevelZero)
{
    debugLevel = 0;
    chip.idArea = {{0, 0x01}, {1, 0x20}};
    ASSERT_NE(Run(), nullptr);
    EXPECT_EQ(err, "");
    EXPECT_EQ(out, "found(     AMD):2001:   AM29F010 Advanced Micro Devices");
}

TEST_F(Detection, DefaultIdReadRunsWithInterruptsOffAndDirectPortWrites)
{
    FlashModule* tms = Driver("TMS29");
    chip.idArea = {{0, 0xBF}, {1, 0xB7}};
    EXPECT_EQ(tms->ReadId(chip.Board()), 0xB7BF);
    std::vector<std::string> lines = chip.Lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.front(), "cli");
    EXPECT_EQ(lines.back(), "sti");
    // Manufacturer code at A8-A15 = 0, A0 = 0, then the device code at A0 = 1.
    std::vector<std::string> reads(lines.begin() + 13, lines.begin() + 19);
    EXPECT_EQ(reads, (std::vector<std::string>{"out 1f1 00", "out 1f2 00", "in  1f4 bf", "out 1f1 00", "out 1f2 01",
                                               "in  1f4 b7"}));
}

// Every write cycle of the probes lands in a page that detection saves first,
// whatever address an earlier operation left on the ports, so that an
// unprotected page-write chip can get the page back.
TEST_F(Detection, ProbesWriteOnlyIntoTheSavedPages)
{
    for (uint32_t leftOnPorts : {0x00000u, 0x1ABCDu}) {
        chip.events.clear();
        ReadChipByte(chip.Board(), leftOnPorts);
        TqDList<FlashDetect> found;
        TqDList<FlashDetect> doubtful;
        testing::internal::CaptureStderr();
        DetectAll(chip.Board(), found, doubtful);
        testing::internal::GetCapturedStderr();
        uint8_t latch[3] = {};
        int writes = 0;
        for (const RecordingPlatform::Event& e : chip.events) {
            if (e.kind != 'o')
                continue;
            if (e.port < ScriptedChip::kBase + kPortC + 1 && e.port >= ScriptedChip::kBase)
                latch[e.port - ScriptedChip::kBase] = static_cast<uint8_t>(e.value);
            if (e.port != chip.Board().DataPort())
                continue;
            ++writes;
            uint32_t page = (latch[2] | latch[1] << 8 | (latch[0] & 0x0F) << 16) & ~(kProbePageBytes - 1);
            EXPECT_NE(std::find(std::begin(kProbePages), std::end(kProbePages), page), std::end(kProbePages))
                << std::hex << "write into page 0x" << page;
        }
        EXPECT_GT(writes, 40);
    }
}

// A signal that arrives during the probes is acted on only once every probe
// page has been read back, so that the chip is saved as it was.
static volatile sig_atomic_t signalled = 0;
static size_t eventsAtSignal = 0;

TEST_F(Detection, ExitSignalsWaitUntilTheProbesAreUndone)
{
    chip.idArea = {{0, 0x01}, {1, 0x20}};
    struct sigaction action = {};
    struct sigaction previous = {};
    action.sa_handler = [](int) { signalled = 1; };
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, &previous);
    auto answer = chip.reader;
    chip.reader = [&](uint16_t port) {
        if (eventsAtSignal == 0) {
            eventsAtSignal = chip.events.size();
            raise(SIGTERM);
        }
        EXPECT_EQ(signalled, 0) << "handled in the middle of detection";
        return answer(port);
    };
    Run();
    EXPECT_EQ(signalled, 1);
    sigaction(SIGTERM, &previous, nullptr);
    EXPECT_GT(eventsAtSignal, 0u);
}
