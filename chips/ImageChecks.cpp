// Checks before a read, a comparison or a write touches the chip: a range
// that starts past the chip's end or reaches beyond it, an image that is
// empty or larger than the chip, or one that needs bits the chip can only get
// back by an erase, is refused before anything is read, written or compared.
#include "chips/FlashModule.h"

#include "support/ImageFile.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr uint32_t kReadRowBytes = 16;

// Bytes of the chip from start to its end.
uint32_t RoomFrom(const FlashInfo& info, uint32_t start)
{
    uint32_t chipBytes = ChipBytes(info);
    return start < chipBytes ? chipBytes - start : 0;
}

bool StartInChip(const FlashInfo& info, uint32_t start)
{
    uint32_t chipBytes = ChipBytes(info);
    if (start < chipBytes)
        return true;
    std::printf("Anfangsadresse 0x%05lx liegt hinter dem Ende des Chips: er hat %lu Bytes (0x00000-0x%05lx).\n",
                static_cast<unsigned long>(start), static_cast<unsigned long>(chipBytes),
                static_cast<unsigned long>(chipBytes - 1));
    return false;
}

bool NotEmpty(const char* fileName, uint64_t fileBytes)
{
    if (fileBytes > 0)
        return true;
    std::printf("Datei leer: '%s' hat keine Bytes.\n", fileName);
    return false;
}

// The bytes of the image that the range takes: all of them, or the first
// length.
uint64_t TakenBytes(uint32_t length, uint64_t fileBytes)
{
    return length != 0 ? std::min<uint64_t>(length, fileBytes) : fileBytes;
}

bool Fits(const FlashInfo& info, const char* fileName, uint32_t start, uint64_t fileBytes, uint64_t taken)
{
    uint32_t room = RoomFrom(info, start);
    if (taken <= room)
        return true;
    std::printf("Datei zu groß: '%s' hat %lu Bytes, der Chip %lu Bytes (ab Adresse 0x%05lx: %lu Bytes).\n"
                "Mit -len lässt sich ein Teil der Datei wählen.\n",
                fileName, static_cast<unsigned long>(fileBytes), static_cast<unsigned long>(ChipBytes(info)),
                static_cast<unsigned long>(start), static_cast<unsigned long>(room));
    return false;
}

// Which part of the chip the action covers and which it leaves out.
void NoteParts(const FlashInfo& info, uint32_t start, uint32_t count, const char* covered, const char* left)
{
    uint32_t chipEnd = ChipBytes(info);
    uint32_t end = start + count;
    if (start == 0 && end == chipEnd)
        return;
    std::fflush(stdout);
    std::fprintf(stderr, "Hinweis: %s 0x%05lx-0x%05lx, %s", covered, static_cast<unsigned long>(start),
                 static_cast<unsigned long>(end - 1), left);
    if (start > 0)
        std::fprintf(stderr, " 0x%05lx-0x%05lx", 0ul, static_cast<unsigned long>(start - 1));
    if (start > 0 && end < chipEnd)
        std::fputs(" und", stderr);
    if (end < chipEnd)
        std::fprintf(stderr, " 0x%05lx-0x%05lx", static_cast<unsigned long>(end),
                     static_cast<unsigned long>(chipEnd - 1));
    std::fputs(".\n", stderr);
}

// A length that reaches past the chip's end is refused, whatever the file.
bool LengthFits(const FlashInfo& info, uint32_t length, uint32_t start, const char* done)
{
    uint32_t room = RoomFrom(info, start);
    if (length <= room)
        return true;
    std::printf("Bereich zu groß: ab Adresse 0x%05lx sollen %lu Bytes %s werden, der Chip hat dort %lu Bytes.\n",
                static_cast<unsigned long>(start), static_cast<unsigned long>(length), done,
                static_cast<unsigned long>(room));
    return false;
}

// Loads the image and checks it against the range; count is the number of its
// bytes that the range takes, from start on.
bool LoadRange(const FlashInfo& info, const char* fileName, uint32_t length, uint32_t start, const char* done,
               std::vector<uint8_t>& image, uint32_t& count)
{
    uint64_t fileBytes = 0;
    if (!StartInChip(info, start) || !LengthFits(info, length, start, done) ||
        !LoadImage(fileName, size_t{RoomFrom(info, start)} + 1, image, fileBytes) || !NotEmpty(fileName, fileBytes))
        return false;
    uint64_t taken = TakenBytes(length, fileBytes);
    if (!Fits(info, fileName, start, fileBytes, taken))
        return false;
    count = static_cast<uint32_t>(taken);
    return true;
}

} // namespace

bool FlashModule::ReadyToRead(const FlashInfo& info, uint32_t length, uint32_t start)
{
    if (!StartInChip(info, start) || !LengthFits(info, length, start, "gelesen"))
        return false;
    // Rows of 16 bytes, the last one completed inside the chip.
    uint32_t room = RoomFrom(info, start);
    uint64_t rows = length == 0 ? room : (uint64_t{length} + kReadRowBytes - 1) / kReadRowBytes * kReadRowBytes;
    NoteParts(info, start, static_cast<uint32_t>(std::min<uint64_t>(rows, room)), "gelesen wird", "nicht gelesen wird");
    return true;
}

bool FlashModule::ReadyToVerify(const FlashInfo& info, const char* fileName, uint32_t length, uint32_t start)
{
    std::vector<uint8_t> image;
    uint32_t count = 0;
    if (!LoadRange(info, fileName, length, start, "verglichen", image, count))
        return false;
    NoteParts(info, start, count, "verglichen wird", "nicht verglichen wird");
    HoldChecked(fileName, image, count);
    return true;
}

void FlashModule::HoldChecked(const char* fileName, std::vector<uint8_t>& image, uint32_t count)
{
    image.resize(count);
    checkedImage.swap(image);
    checkedName = fileName;
}

std::FILE* FlashModule::OpenCheckedImage(const char* fileName)
{
    if (checkedImage.empty() || checkedName != fileName)
        return OpenImage(fileName);
    std::FILE* held = fmemopen(checkedImage.data(), checkedImage.size(), "rb");
    if (!held)
        ReportReadError(fileName);
    return held;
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
                    "Bitte zuerst mit -f_erase löschen oder mit -f_update schreiben; es wurde nichts geschrieben.\n",
                    static_cast<unsigned long>(start + i), value, image[i]);
        return false;
    }
    return true;
}

bool FlashModule::ReadyToWrite(const BoardAccess& board, const FlashInfo& info, const char* fileName, uint32_t length,
                               uint32_t start)
{
    std::vector<uint8_t> image;
    uint32_t count = 0;
    if (!LoadRange(info, fileName, length, start, "geschrieben", image, count))
        return false;
    if (ProgramsOnlyZeros() && !ChipTakesImage(board, image.data(), count, start))
        return false;
    NoteParts(info, start, count, "programmiert wird", "unverändert bleibt");
    HoldChecked(fileName, image, count);
    return true;
}

bool FlashModule::ReadyToUpdate(const FlashInfo& info, const char* fileName, uint32_t length, uint32_t start,
                                std::vector<uint8_t>& image)
{
    uint32_t count = 0;
    if (!LoadRange(info, fileName, length, start, "aktualisiert", image, count))
        return false;
    image.resize(count);
    NoteParts(info, start, count, "aktualisiert wird", "unverändert bleibt");
    return true;
}
