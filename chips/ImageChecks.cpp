// Checks of an image before it is compared with the chip or written to it:
// one larger than the chip, or one that needs bits the chip can only get
// back by an erase, is refused before anything is written or compared.
#include "chips/FlashModule.h"

#include "support/ImageFile.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Bytes of the chip from start to its end.
uint32_t RoomFrom(const FlashInfo& info, uint32_t start)
{
    uint32_t chipBytes = ChipBytes(info);
    return start < chipBytes ? chipBytes - start : 0;
}

bool Fits(const FlashInfo& info, const char* fileName, uint32_t start, uint64_t fileBytes)
{
    uint32_t room = RoomFrom(info, start);
    if (fileBytes <= room)
        return true;
    std::printf("Datei zu groß: '%s' hat %lu Bytes, der Chip %lu Bytes (ab Adresse 0x%05lx: %lu Bytes).\n"
                "Mit -len lässt sich ein Teil der Datei wählen.\n",
                fileName, static_cast<unsigned long>(fileBytes), static_cast<unsigned long>(ChipBytes(info)),
                static_cast<unsigned long>(start), static_cast<unsigned long>(room));
    return false;
}

// Bytes of the file that the write programs: whole pages of the range, up to
// the end of the file and of the chip.
uint32_t ProgrammedBytes(const FlashInfo& info, uint32_t length, uint32_t start, size_t fileBytes)
{
    uint32_t end = RangeEnd(info, length, start);
    if (end <= start)
        return 0;
    uint64_t pages = (static_cast<uint64_t>(end - start) + kWritePageBytes - 1) / kWritePageBytes * kWritePageBytes;
    uint64_t count = std::min<uint64_t>(std::min<uint64_t>(pages, fileBytes), RoomFrom(info, start));
    return static_cast<uint32_t>(count);
}

// Which part of the chip the write programs and which it leaves as it is.
void NoteUnchangedParts(const FlashInfo& info, uint32_t start, uint32_t count)
{
    uint32_t chipEnd = ChipBytes(info);
    uint32_t end = start + count;
    if (count == 0 || (start == 0 && end == chipEnd))
        return;
    std::fflush(stdout);
    std::fprintf(stderr, "Hinweis: programmiert wird 0x%05lx-0x%05lx, unverändert bleibt",
                 static_cast<unsigned long>(start), static_cast<unsigned long>(end - 1));
    if (start > 0)
        std::fprintf(stderr, " 0x%05lx-0x%05lx", 0ul, static_cast<unsigned long>(start - 1));
    if (start > 0 && end < chipEnd)
        std::fputs(" und", stderr);
    if (end < chipEnd)
        std::fprintf(stderr, " 0x%05lx-0x%05lx", static_cast<unsigned long>(end),
                     static_cast<unsigned long>(chipEnd - 1));
    std::fputs(".\n", stderr);
}

} // namespace

bool FlashModule::ImageFitsChip(const FlashInfo& info, const char* fileName, uint32_t start)
{
    std::vector<uint8_t> image;
    uint64_t fileBytes = 0;
    return LoadImage(fileName, size_t{RoomFrom(info, start)} + 1, image, fileBytes) &&
           Fits(info, fileName, start, fileBytes);
}

// The first byte of the image that needs a bit the chip holds at 0 is
// reported; the chip is only read.
bool FlashModule::ChipTakesImage(const BoardAccess& board, const uint8_t* image, uint32_t count, uint32_t start)
{
    Reset(board);
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t value = ReadChipByte(board, start + i);
        if ((image[i] & ~value) == 0)
            continue;
        std::printf("Chip nicht gelöscht: adr=0x%08lx rom=0x%02x datei=0x%02x braucht ein Bit von 0 auf 1.\n"
                    "Bitte zuerst mit -f_erase löschen; es wurde nichts geschrieben.\n",
                    static_cast<unsigned long>(start + i), value, image[i]);
        return false;
    }
    return true;
}

bool FlashModule::ReadyToWrite(const BoardAccess& board, const FlashInfo& info, const char* fileName, uint32_t length,
                               uint32_t start, bool wholeRange)
{
    std::vector<uint8_t> image;
    uint64_t fileBytes = 0;
    if (!LoadImage(fileName, size_t{RoomFrom(info, start)} + 1, image, fileBytes))
        return false;
    if (wholeRange && !Fits(info, fileName, start, fileBytes))
        return false;
    uint32_t count = ProgrammedBytes(info, length, start, image.size());
    if (ProgramsOnlyZeros() && !ChipTakesImage(board, image.data(), count, start))
        return false;
    NoteUnchangedParts(info, start, count);
    return true;
}
