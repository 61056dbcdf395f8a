// The operations every family shares: read into a file, compare with a file,
// write from a file, erase with zero-fill and blank check.
#include "chips/FlashModule.h"

#include "chips/JumperChecks.h"

#include "hardware/OutputAllowed.h"
#include "hardware/Progress.h"
#include "hardware/Terminal.h"
#include "platform/Platform.h"
#include "support/Diag.h"
#include "support/ImageFile.h"
#include "support/OutputFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

uint32_t RangeEnd(const FlashInfo& info, uint32_t length, uint32_t start)
{
    uint32_t chipBytes = ChipBytes(info);
    uint64_t end = static_cast<uint64_t>(start) + length;
    return length != 0 && end < chipBytes ? static_cast<uint32_t>(end) : chipBytes;
}

namespace {

constexpr uint32_t kRowBytes = 16;
// Bytes between two steps of the progress line where a step is one byte.
constexpr uint32_t kProgressStep = 4096;

// Bytes of the range [start, end) that the file covers from its beginning.
uint64_t FileBytesInRange(std::FILE* file, uint32_t start, uint32_t end)
{
    struct stat status;
    uint64_t range = end > start ? end - start : 0;
    return ::fstat(fileno(file), &status) == 0 ? std::min<uint64_t>(range, uint64_t(status.st_size)) : range;
}

void TraceByte(uint8_t value)
{
    if (DiagEnabled(1))
        TraceOut(DIAG_CONTINUE_LINE " %02x", value);
}

void TraceLineEnd()
{
    if (DiagEnabled(1))
        TraceOut(DIAG_CONTINUE_LINE "\n");
}

// Pages of a write that the family could not program: the write goes on, and
// the run fails with the first one's cause.
struct FailedPages {
    unsigned count = 0;
    uint32_t first = 0;
    const char* cause = "";

    void Add(uint32_t address, const char* error)
    {
        if (count++ == 0) {
            first = address;
            cause = error && *error ? error : "Fehler beim Schreiben";
        }
    }
    const char* Text() const
    {
        static char text[200];
        std::snprintf(text, sizeof text, "%s (erste nicht geschriebene Seite 0x%05lx, insgesamt %u)", cause,
                      static_cast<unsigned long>(first), count);
        return text;
    }
};

} // namespace

bool FlashModule::ReadToFile(const BoardAccess& board, const FlashInfo& info, const char* fileName, uint32_t length,
                             uint32_t start)
{
    long began = ClockSeconds();
    Reset(board);
    if (!OutputAllowed(fileName))
        return false;
    OutputFile output;
    if (!output.Open(fileName))
        return false;
    uint32_t end = RangeEnd(info, length, start);
    uint32_t chipEnd = ChipBytes(info);
    bool written = true;
    Progress progress("Lesen", end > start ? end - start : 0);
    for (uint32_t address = start; address < end && written;) {
        if ((address & 0xFFF) == 0 && !progress.Shown())
            ProgressLine("Page: %08lx\r", static_cast<unsigned long>(address));
        // The last row is completed, but never beyond the chip.
        for (uint32_t i = 0; i < kRowBytes && address < chipEnd; ++i, ++address) {
            uint8_t value = ReadChipByte(board, address);
            written = written && std::putc(value, output.Stream()) != EOF;
            TraceByte(value);
        }
        TraceLineEnd();
        progress.Advance(address - start);
    }
    progress.Finish();
    written = output.Finish(written);
    long seconds = ClockSeconds() - began;
    std::printf("\nDauer: %d Sekunden\n", static_cast<int>(seconds > 0 ? seconds : 0));
    return written;
}

bool FlashModule::VerifyWithFile(const BoardAccess& board, const FlashInfo& info, const char* fileName, uint32_t length,
                                 uint32_t start)
{
    Reset(board);
    std::FILE* file = OpenCheckedImage(fileName);
    if (!file)
        return false;
    uint32_t end = RangeEnd(info, length, start);
    bool fileEnded = false;
    Progress progress("Vergleichen", FileBytesInRange(file, start, end));
    for (uint32_t address = start; address < end && !fileEnded;) {
        if (DiagEnabled(1))
            TraceOut("%08lx", static_cast<unsigned long>(address));
        // The last row stops where the range ends.
        for (uint32_t i = 0; i < kRowBytes && address < end; ++i, ++address) {
            uint8_t value = ReadChipByte(board, address);
            int expected = std::getc(file);
            if (expected == EOF) {
                fileEnded = true;
                break;
            }
            if (expected != value) {
                std::printf("Unterschied festgestellt adr=0x%08lx rom=0x%02x datei=0x%02x\n",
                            static_cast<unsigned long>(address), value, expected);
                std::fclose(file);
                return false;
            }
            TraceByte(value);
        }
        if (!fileEnded)
            TraceLineEnd();
        progress.Advance(address - start);
    }
    progress.Finish();
    bool readable = !std::ferror(file);
    std::fclose(file);
    if (!readable) {
        ReportReadError(fileName);
        return false;
    }
    std::printf("identisch\n");
    return true;
}

// The bytes of the page outside [keepFrom, keepTo) keep what the chip holds
// there, so that programming the page changes nothing outside the range.
void FlashModule::FillFromChip(const BoardAccess& board, const FlashInfo& info, uint8_t* page, uint32_t address,
                               size_t keepFrom, size_t keepTo)
{
    Reset(board);
    uint32_t inChip = BytesInChip(info, address, kWritePageBytes);
    for (size_t i = 0; i < kWritePageBytes; ++i)
        if (i < keepFrom || i >= keepTo)
            page[i] = i < inChip ? ReadChipByte(board, address + static_cast<uint32_t>(i)) : 0xFF;
}

// Pages start at the start address, or on a chip that loads whole pages at
// the start of the chip page that holds it; a block wholly past the range is
// not written.
bool FlashModule::WriteFromFile(const BoardAccess& board, const FlashInfo& info, const char* fileName, uint32_t length,
                                uint32_t start, const char*& error)
{
    Reset(board);
    std::FILE* file = OpenCheckedImage(fileName);
    if (!file)
        return false;
    uint32_t end = RangeEnd(info, length, start);
    uint8_t page[kWritePageBytes];
    bool readable = true;
    FailedPages failed;
    AliasWatch aliases;
    Progress progress("Schreiben", FileBytesInRange(file, start, end));
    for (uint32_t address = start - start % LoadPageBytes(info); address < end; address += kWritePageBytes) {
        size_t from = address < start ? start - address : 0;
        size_t to = std::min<uint64_t>(kWritePageBytes, uint64_t{end} - address);
        size_t got = 0;
        readable = ReadImage(file, fileName, page + from, to - from, got);
        if (got == 0 || !readable)
            break;
        if (from > 0 || from + got < kWritePageBytes)
            FillFromChip(board, info, page, address, from, from + got);
        if (!progress.Shown())
            ProgressLine("Page: %08lx\r", static_cast<unsigned long>(address));
        const char* pageError = "";
        aliases.Before(board, *this, info, address);
        lastPoll = kChipDone;
        bool oneBlock = from + got <= kWriteBlockBytes && LoadPageBytes(info) <= kWriteBlockBytes;
        bool programmed = oneBlock ? WriteBlock(board, info, page, address, pageError)
                                   : WritePage(board, info, page, address, pageError);
        if (!programmed) {
            // The chip did not finish within the family's own limit: every
            // further page would wait that long too.
            if (lastPoll.state == PollState::TimedOut) {
                error = "Timeout";
                std::fclose(file);
                return false;
            }
            failed.Add(address, pageError);
        }
        if (!aliases.After(board, *this)) {
            error = "Jumper falsch gesetzt";
            std::fclose(file);
            return false;
        }
        progress.Advance(address + got + from - start);
    }
    progress.Finish();
    std::fclose(file);
    Reset(board);
    if (failed.count != 0)
        error = failed.Text();
    return readable && failed.count == 0;
}

bool FlashModule::EraseAndCheck(const BoardAccess& board, const FlashInfo& info, const char*& error)
{
    Reset(board);
    // 10 ms: a page write (tWC 10 ms) still running from before has ended.
    SleepMs(10);
    std::printf("Setze alle Bytes auf 0...\n");
    uint8_t zeros[kWritePageBytes];
    std::memset(zeros, 0, sizeof zeros);
    uint32_t end = ChipBytes(info);
    Progress zeroFill("Auf 0 setzen", end);
    for (uint32_t address = 0; address < end; address += kWritePageBytes) {
        if (!zeroFill.Shown())
            ProgressLine("\rPage: %08lx", static_cast<unsigned long>(address));
        if (!WritePage(board, info, zeros, address, error)) {
            if (!error || !*error)
                error = "Fehler beim Aus'0'en";
            return false;
        }
        zeroFill.Advance(address + kWritePageBytes);
    }
    zeroFill.Finish();
    if (!zeroFill.Shown())
        ContinueProgressLine();
    std::printf("        ...OK\nLösche FlashROM       ...");
    std::fflush(stdout);
    bool erased = EraseChip(board, info, error);
    Reset(board);
    if (!erased)
        return false;
    std::printf("kontrolliere...");
    std::fflush(stdout);
    // 200 ms before the check: longer than the page-write parts' whole erase
    // (20 to 50 ms), which their poll does not wait for.
    SleepMs(200);
    Progress check("Kontrolle", end);
    for (uint32_t address = 0; address < end; ++address) {
        if (address % kProgressStep == 0)
            check.Advance(address);
        uint8_t value = ReadChipByte(board, address);
        if (value != 0xFF) {
            std::printf("ADR: [%08lx]=%02x\n", static_cast<unsigned long>(address), value);
            error = "Nicht alle Bytes wurden auf 0xff gesetzt";
            return false;
        }
    }
    check.Advance(end);
    check.Finish();
    std::printf("OK\n");
    return true;
}
