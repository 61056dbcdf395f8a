#include "tests/chips/BusLines.h"
#include "tests/chips/Drivers.h"
#include "tests/chips/ScriptedChip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A 28F512 whose verify reads are scripted; remembers the address each
// erase pulse went to.
class PulseFamily : public testing::Test {
protected:
    PulseFamily()
    {
        chip.data = [this](uint32_t address) { return verify(address); };
    }
    size_t Count(const std::string& line) const
    {
        std::vector<std::string> lines = chip.Lines();
        return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
    }
    bool AfterEraseVerify() const
    {
        const RecordingPlatform::Event& last = chip.events.back();
        return last.kind == 'o' && last.port == 0x1F4 && last.value == 0xA0;
    }
    // Addresses on the ports when each erase pulse was given.
    std::vector<uint32_t> PulseAddresses() const
    {
        std::vector<uint32_t> addresses;
        uint8_t latch[3] = {};
        for (const RecordingPlatform::Event& e : chip.events) {
            if (e.kind == 'o' && e.port < 0x1F3)
                latch[e.port - 0x1F0] = static_cast<uint8_t>(e.value);
            if (e.kind == 'z')
                addresses.push_back(latch[2] | latch[1] << 8 | latch[0] << 16);
        }
        return addresses;
    }

    ScriptedChip chip{0x10000};
    std::function<uint8_t(uint32_t)> verify = [](uint32_t) { return uint8_t{0xFF}; };
    FlashModule& i28f = *Driver("I28Fxxx");
    const FlashInfo& f512 = Chip("I28Fxxx", 0xB889);
    const char* error = "";
};

} // namespace

TEST_F(PulseFamily, ResetWritesFourBytesAndNoAddress)
{
    i28f.Reset(chip.Board());
    EXPECT_EQ(chip.Lines(), BusLines().Data(0xFF).Data(0xFF).Data(0x00).Data(0x00).lines);
}

TEST_F(PulseFamily, ErasedChipNeedsOnePulse)
{
    EXPECT_TRUE(i28f.EraseChip(chip.Board(), f512, error));
    EXPECT_EQ(PulseAddresses(), std::vector<uint32_t>{0});
    EXPECT_EQ(Count("out 1f4 a0"), 0x10000u);
    std::vector<std::string> lines = chip.Lines();
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 13), BusLines()
                                                                               .Out(0, 0)
                                                                               .Out(1, 0)
                                                                               .Out(2, 0)
                                                                               .ChipRead(0, 0xFF)
                                                                               .Data(0x20)
                                                                               .Data(0x20)
                                                                               .Sleep(10)
                                                                               .Data(0xA0)
                                                                               .In(4, 0xFF)
                                                                               .lines);
    EXPECT_EQ(lines.back(), "out 1f4 00");
}

TEST_F(PulseFamily, VerifyResumesAtTheAddressThatNeededMorePulses)
{
    int stubborn = 3;
    verify = [&](uint32_t address) {
        return address == 0x1234 && AfterEraseVerify() && stubborn-- > 0 ? uint8_t{0x00} : uint8_t{0xFF};
    };
    EXPECT_TRUE(i28f.EraseChip(chip.Board(), f512, error));
    EXPECT_EQ(PulseAddresses(), (std::vector<uint32_t>{0, 0x1234, 0x1234, 0x1234}));
    EXPECT_EQ(Count("out 1f4 a0"), 0x10000u + 3);
}

TEST_F(PulseFamily, EraseGivesUpAfterAThousandExtraPulses)
{
    verify = [](uint32_t address) { return address == 0x10 ? uint8_t{0x00} : uint8_t{0xFF}; };
    EXPECT_FALSE(i28f.EraseChip(chip.Board(), f512, error));
    EXPECT_STREQ(error, "timeout");
    EXPECT_EQ(PulseAddresses().size(), 1001u);
    EXPECT_EQ(chip.Lines().back(), "out 1f4 00");
}

TEST_F(PulseFamily, ProgramPulsesUntilVerifiedAtMostTwentyFiveTimes)
{
    std::vector<uint8_t> data(128, 0x55);
    int failures = 2;
    verify = [&](uint32_t address) {
        return address == 0 && failures-- > 0   ? uint8_t{0x00}
               : address == 0 || address == 127 ? uint8_t{0x55}
                                                : uint8_t{0x00};
    };
    EXPECT_TRUE(i28f.WriteBlock(chip.Board(), f512, data.data(), 0, error));
    EXPECT_EQ(Count("out 1f4 40"), 3u + 126 * 25 + 1);
    std::vector<std::string> lines = chip.Lines();
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 10),
              BusLines().Cli().ChipWrite(0, 0x40).Data(0x55).Sti().Data(0xC0).In(4, 0x00).lines);
}

TEST_F(PulseFamily, BlockFailsOnlyWhenNoByteVerified)
{
    std::vector<uint8_t> data(128, 0x55);
    verify = [](uint32_t address) { return address == 127 ? uint8_t{0x55} : uint8_t{0x00}; };
    EXPECT_TRUE(i28f.WriteBlock(chip.Board(), f512, data.data(), 0, error));

    verify = [](uint32_t) { return uint8_t{0x00}; };
    const char* before = error;
    EXPECT_FALSE(i28f.WriteBlock(chip.Board(), f512, data.data(), 0, error));
    EXPECT_EQ(error, before);
}
