#include "hardware/Timing.h"
#include "tests/chips/Drivers.h"
#include "tests/chips/RecordingModule.h"
#include "tests/chips/ScriptedChip.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A clock that moves by step seconds on every reading.
class SteppingClock : public ScriptedChip {
public:
    using ScriptedChip::ScriptedChip;
    long Seconds() override
    {
        long now = seconds;
        seconds += step;
        return now;
    }
    long step = 0;
};

class GenericOps : public testing::Test {
protected:
    GenericOps()
    {
        chip64k.size = 512; // 64 KByte
        for (size_t i = 0; i < chip.memory.size(); ++i)
            chip.memory[i] = static_cast<uint8_t>(i * 7 + (i >> 8));
        char name[] = "/tmp/chips_generic_XXXXXX";
        int fd = mkstemp(name);
        close(fd);
        path = name;
    }
    ~GenericOps() override { std::remove(path.c_str()); }

    std::vector<uint8_t> FileBytes() const
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void WriteFile(const std::vector<uint8_t>& bytes) const
    {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::vector<uint8_t> Memory(uint32_t from, uint32_t count) const
    {
        std::vector<uint8_t> bytes;
        for (uint32_t i = 0; i < count; ++i)
            bytes.push_back(chip.memory[(from + i) % chip.memory.size()]);
        return bytes;
    }
    static size_t Count(const std::string& text, const std::string& part)
    {
        size_t count = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++count;
        return count;
    }

    SteppingClock chip{0x10000};
    RecordingModule module;
    FlashInfo chip64k;
    std::string path;
    const char* error = "";
};

} // namespace

TEST_F(GenericOps, ReadToFileCompletesRowsAndStopsAtTheChipEnd)
{
    struct Case {
        uint32_t start, length;
        size_t bytes, progressLines;
    };
    const Case cases[] = {
        {0, 10, 16, 1},                              // the last row is completed
        {0, 0, 0x10000, 16},                         // whole chip, progress every 4096 bytes
        {8, 0, 0xFFF8, 0},                           // no row on a 4096-byte boundary, none past the end
        {0x3000, 0x20, 0x20, 1}, {0x10000, 0, 0, 0}, // at the end: empty file
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        testing::internal::CaptureStdout();
        EXPECT_TRUE(module.ReadToFile(chip.Board(), chip64k, path.c_str(), c.length, c.start));
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(FileBytes(), Memory(c.start, static_cast<uint32_t>(c.bytes)));
        EXPECT_EQ(Count(out, "Page: "), c.progressLines);
        EXPECT_TRUE(out.size() >= 19 && out.substr(out.size() - 19) == "\nDauer: 0 Sekunden\n") << out;
    }
    EXPECT_EQ(module.resets, 5);
}

TEST_F(GenericOps, ReadDurationComesFromThePlatformClockAndNeverGoesNegative)
{
    for (long step : {3L, -5L}) {
        chip.step = step;
        testing::internal::CaptureStdout();
        module.ReadToFile(chip.Board(), chip64k, path.c_str(), 16, 0);
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out, step > 0 ? "Page: 00000000\r\nDauer: 3 Sekunden\n" : "Page: 00000000\r\nDauer: 0 Sekunden\n");
    }
}

TEST_F(GenericOps, ReadToFileReportsFilesItCannotOpenOrWrite)
{
    testing::internal::CaptureStdout();
    EXPECT_FALSE(module.ReadToFile(chip.Board(), chip64k, "/nonexistent/dir/x.bin", 0, 0));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Fehler beim Öffnen der Datei '/nonexistent/dir/x.bin'\n"
                                                      "Grund: No such file or directory (Ordner '/nonexistent/dir')\n");

    testing::internal::CaptureStdout();
    EXPECT_FALSE(module.ReadToFile(chip.Board(), chip64k, "/dev/full", 16, 0));
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Fehler beim Schreiben der Datei '/dev/full'\n"), std::string::npos);

    testing::internal::CaptureStdout();
    EXPECT_FALSE(module.ReadToFile(chip.Board(), chip64k, "/dev/full", 0, 0));
    out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Fehler beim Schreiben der Datei '/dev/full'\n"), std::string::npos);
}

TEST_F(GenericOps, FileNameIsNeverAFormat)
{
    testing::internal::CaptureStdout();
    module.VerifyWithFile(chip.Board(), chip64k, "/nonexistent/%s%n", 0, 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Fehler beim Öffnen der Datei '/nonexistent/%s%n'\n");
}

TEST_F(GenericOps, VerifyReportsTheFirstDifferenceOnly)
{
    std::vector<uint8_t> bytes = Memory(0x20, 40);
    bytes[2] ^= 0x01;
    bytes[5] ^= 0x01;
    WriteFile(bytes);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(module.VerifyWithFile(chip.Board(), chip64k, path.c_str(), 0, 0x20));
    char expected[100];
    std::snprintf(expected, sizeof expected, "Unterschied festgestellt adr=0x00000022 rom=0x%02x datei=0x%02x\n",
                  chip.memory[0x22], bytes[2]);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), expected);
}

TEST_F(GenericOps, VerifyComparesUpToTheEndOfFileOrRange)
{
    struct Case {
        size_t fileBytes;
        uint32_t length;
    };
    // empty file; file shorter than the range; range shorter than the file
    for (Case c : {Case{0, 0}, Case{40, 0}, Case{100, 10}}) {
        std::vector<uint8_t> bytes = Memory(0x100, static_cast<uint32_t>(c.fileBytes));
        if (c.length)
            bytes[20] ^= 0xFF; // after the 16 bytes compared
        WriteFile(bytes);
        testing::internal::CaptureStdout();
        EXPECT_TRUE(module.VerifyWithFile(chip.Board(), chip64k, path.c_str(), c.length, 0x100));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "identisch\n");
    }
}

// The last row is completed only up to the chip's last byte: the chip's
// addresses wrap, so a row past the end would compare the chip's first bytes.
TEST_F(GenericOps, VerifyStopsAtTheEndOfTheChip)
{
    std::vector<uint8_t> bytes = Memory(0xFFF8, 8);
    bytes.resize(16, 0xA5);
    WriteFile(bytes);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(module.VerifyWithFile(chip.Board(), chip64k, path.c_str(), 16, 0xFFF8));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "identisch\n");
}

TEST_F(GenericOps, WriteFromFileProgramsPagesFromTheStartAddress)
{
    std::vector<uint8_t> bytes(0x300);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i);
    WriteFile(bytes);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(module.WriteFromFile(chip.Board(), chip64k, path.c_str(), 0x300, 0x80, error));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Page: 00000080\rPage: 00000180\rPage: 00000280\r");
    ASSERT_EQ(module.blocks.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(module.blocks[i].first, 0x80 + 128 * i);
        EXPECT_EQ(module.blocks[i].second,
                  std::vector<uint8_t>(bytes.begin() + 128 * i, bytes.begin() + 128 * (i + 1)));
    }
    EXPECT_EQ(module.resets, 2);
}

// The rest of the last block keeps the chip's bytes, so programming it
// changes nothing there; a block wholly past the end of the file or of the
// range is not written.
TEST_F(GenericOps, WriteFromFileFillsTheLastPageFromTheChipAndStopsAtTheEndOfFile)
{
    struct Case {
        uint32_t length;
        size_t blocks;
        size_t ownBytes; // at the end of the last block
    };
    for (Case c : {Case{0, 3, 84}, Case{0x110, 3, 112}, Case{0x190, 4, 112}}) {
        SCOPED_TRACE(c.length);
        module.blocks.clear();
        WriteFile(std::vector<uint8_t>(c.length ? 0x200 : 300, 0x11));
        testing::internal::CaptureStdout();
        EXPECT_TRUE(module.WriteFromFile(chip.Board(), chip64k, path.c_str(), c.length, 0, error));
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(module.blocks.size(), c.blocks);
        std::vector<uint8_t> last(module.blocks[2].second);
        if (c.blocks == 4)
            last.insert(last.end(), module.blocks[3].second.begin(), module.blocks[3].second.end());
        std::vector<uint8_t> expected(last.size() - c.ownBytes, 0x11);
        std::vector<uint8_t> kept = Memory(static_cast<uint32_t>(0x100 + expected.size()), c.ownBytes);
        expected.insert(expected.end(), kept.begin(), kept.end());
        EXPECT_EQ(last, expected);
    }
}

// A failed page is passed over, but the write fails with the cause of the
// first one and names it; only the page's own poll running out ends it, never
// a watch left run out by an earlier operation.
TEST_F(GenericOps, FailedPageIsPassedOverUnlessTheWatchRanOut)
{
    WriteFile(std::vector<uint8_t>(0x400, 0x22));
    module.failingBlock = 0x100;
    chip.step = 1;
    TimeoutStart(0);
    while (!TimeoutExpired()) {
    }
    testing::internal::CaptureStdout();
    EXPECT_FALSE(module.WriteFromFile(chip.Board(), chip64k, path.c_str(), 0x400, 0, error));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(module.blocks.size(), 7u); // the failed page's second block is skipped
    EXPECT_STREQ(error, "Fehler beim Schreiben (erste nicht geschriebene Seite 0x00100, insgesamt 1)");

    module.blocks.clear();
    module.failingBlock = 0x200;
    module.blockError = "keine 12V Programmierspannung";
    error = "";
    testing::internal::CaptureStdout();
    EXPECT_FALSE(module.WriteFromFile(chip.Board(), chip64k, path.c_str(), 0x400, 0x80, error));
    testing::internal::GetCapturedStdout();
    EXPECT_STREQ(error, "keine 12V Programmierspannung (erste nicht geschriebene Seite 0x00180, insgesamt 1)");
    EXPECT_EQ(module.resets, 4) << "read mode again after the failed write";

    module.blocks.clear();
    module.failingBlock = 0x100;
    module.blockError = "von der Familie";
    module.pollTimesOut = true;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(module.WriteFromFile(chip.Board(), chip64k, path.c_str(), 0x400, 0, error));
    testing::internal::GetCapturedStdout();
    EXPECT_STREQ(error, "Timeout");
    EXPECT_EQ(module.blocks.size(), 3u);
}

TEST_F(GenericOps, WriteFromFileThatCannotOpenLeavesTheErrorText)
{
    testing::internal::CaptureStdout();
    EXPECT_FALSE(module.WriteFromFile(chip.Board(), chip64k, "/nonexistent/in.bin", 0, 0, error));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Fehler beim Öffnen der Datei '/nonexistent/in.bin'\n");
    EXPECT_STREQ(error, "");
    EXPECT_TRUE(module.blocks.empty());
}

// A last page reaching past the chip is programmed only up to its end; a
// page-write chip loads the whole chip page, the part before the start with
// its own bytes.
TEST(WriteAtChipEnd, NothingOutsideTheChipIsProgrammed)
{
    struct Case {
        const char* driver;
        uint16_t id;
        uint32_t bytes;
        uint32_t loaded;
    };
    for (Case c : {Case{"AMD", 0x2001, 0x20000, 0x40}, Case{"AT", 0x5D1F, 0x10000, 0x80}}) {
        SCOPED_TRACE(c.driver);
        ScriptedChip chip(c.bytes);
        char name[] = "/tmp/chips_end_XXXXXX";
        int fd = mkstemp(name);
        std::vector<uint8_t> bytes(256, 0x33);
        EXPECT_EQ(write(fd, bytes.data(), bytes.size()), 256);
        close(fd);
        const char* error = "";
        testing::internal::CaptureStdout();
        EXPECT_TRUE(
            Driver(c.driver)->WriteFromFile(chip.Board(), Chip(c.driver, c.id), name, 0, c.bytes - 0x40, error));
        testing::internal::GetCapturedStdout();
        std::remove(name);
        ASSERT_EQ(chip.programmed.size(), c.loaded);
        EXPECT_EQ(chip.programmed.front().first, c.bytes - c.loaded);
        EXPECT_EQ(chip.programmed.back().first, c.bytes - 1);
        EXPECT_EQ(chip.memory[0], 0xFF);
    }
}

TEST_F(GenericOps, EraseAndCheckZeroFillsErasesAndChecksEveryByte)
{
    chip.memory.assign(chip.memory.size(), 0xFF);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(module.EraseAndCheck(chip.Board(), chip64k, error));
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(module.blocks.size(), 512u);
    EXPECT_EQ(module.blocks.back().first, 0xFF80u);
    EXPECT_EQ(module.blocks[7].second, std::vector<uint8_t>(128, 0x00));
    EXPECT_EQ(module.erases, 1);
    EXPECT_EQ(out.rfind("Setze alle Bytes auf 0...\n\rPage: 00000000\rPage: 00000100", 0), 0u);
    EXPECT_NE(out.find("\rPage: 0000ff00        ...OK\nLösche FlashROM       ...kontrolliere...OK\n"),
              std::string::npos);
}

TEST_F(GenericOps, EraseAndCheckStopsAtTheFirstByteNotErased)
{
    chip.memory.assign(chip.memory.size(), 0xFF);
    chip.memory[0x1234] = 0x00;
    chip.memory[0x2000] = 0x00;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(module.EraseAndCheck(chip.Board(), chip64k, error));
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.substr(out.find("kontrolliere...")), "kontrolliere...ADR: [00001234]=00\n");
    EXPECT_STREQ(error, "Nicht alle Bytes wurden auf 0xff gesetzt");
}

TEST_F(GenericOps, EraseAndCheckKeepsTheFamilyErrorText)
{
    struct Case {
        uint32_t failingBlock;
        const char* blockError;
        const char* eraseError;
        const char* expected;
    };
    const Case cases[] = {
        {0x200, nullptr, nullptr, "Fehler beim Aus'0'en"},
        {0x200, "keine 12V Programmierspannung", nullptr, "keine 12V Programmierspannung"},
        {UINT32_MAX, nullptr, "Timeout", "Timeout"},
    };
    for (const Case& c : cases) {
        module.failingBlock = c.failingBlock;
        module.blockError = c.blockError;
        module.eraseError = c.eraseError;
        error = "";
        testing::internal::CaptureStdout();
        EXPECT_FALSE(module.EraseAndCheck(chip.Board(), chip64k, error));
        testing::internal::GetCapturedStdout();
        EXPECT_STREQ(error, c.expected);
    }
}
