#include "eprom/EpromReader.h"

#include "eprom/EpromTable.h"
#include "hardware/Menus.h"
#include "hardware/OutputAllowed.h"
#include "hardware/Progress.h"
#include "hardware/Terminal.h"
#include "hardware/Timing.h"
#include "platform/Platform.h"
#include "support/OutputFile.h"

#include <cstdio>

namespace {

constexpr uint16_t kEpromSizes[] = {1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024};
constexpr uint32_t kSignatureAddress = 0xC000;

const EpromInfo* FindId(const EpromInfo* table, uint16_t id)
{
    for (; table->id != 0; ++table)
        if (table->id == id)
            return table;
    return nullptr;
}

void ListTable(const EpromInfo* table, const char* format)
{
    for (; table->id != 0; ++table)
        std::printf(format, table->id, table->size / 8, table->vendor, table->name);
}

bool KnownSize(uint16_t sizeKByte)
{
    for (uint16_t size : kEpromSizes)
        if (size == sizeKByte)
            return true;
    return false;
}

// The first refusal of a size, socket and revision combination; nullptr when
// the EPROM can be read.
const char* Refusal(const BoardAccess& board, uint16_t sizeKByte)
{
    if (!KnownSize(sizeKByte))
        return "Argument für Option '-e_size' fehlerhaft: 8|16|32|64|128|256|512|1024\n";
    if (board.socket == kSocketPlcc32 && sizeKByte <= 64)
        return "\n PLCC-EPROMs <=64 KByte können nicht mit dem Brennwerk ausgelesen werden.\n";
    if (board.hardware != kRevF && sizeKByte > 64)
        return "\n Nur mit der RevF können EPROM's >64 KByte ausgelesen werden \n";
    return nullptr;
}

// Address lines as the EPROM read wires them: A18 and A19 exchanged on port A,
// port B bit 6 held high for chips of 16 KByte and less, port A bit 7 high for
// chips of 256 KByte and less.
struct EpromAddressing {
    uint8_t portBForced;
    uint8_t portAForced;

    explicit EpromAddressing(uint16_t sizeKByte)
        : portBForced(sizeKByte <= 16 ? 0x40 : 0), portAForced(sizeKByte <= 256 ? 0x80 : 0)
    {
    }
    uint8_t PortB(uint32_t address) const { return static_cast<uint8_t>(address >> 8) | portBForced; }
    uint8_t PortA(uint32_t address) const
    {
        return static_cast<uint8_t>((address >> 16 & 0x03) | (address >> 17 & 0x04) | (address >> 15 & 0x08)) |
               portAForced;
    }
};

uint8_t ReadEpromByte(const BoardAccess& board, const EpromAddressing& lines, uint32_t address)
{
    OutTick(board.base + kPortC, static_cast<uint8_t>(address));
    OutTick(board.base + kPortB, lines.PortB(address));
    OutTick(board.base + kPortA, lines.PortA(address));
    WaitTicks(kPortTicks);
    WaitTicks(kPortTicks);
    return PortIn(board.DataPort());
}

// Reads the whole EPROM into the open file; false when the file refused a byte.
bool CopyEprom(const BoardAccess& board, uint16_t sizeKByte, std::FILE* file)
{
    EpromAddressing lines(sizeKByte);
    uint32_t end = uint32_t(sizeKByte) * 1024;
    Progress progress("EPROM lesen", end);
    for (uint32_t address = 0; address < end; ++address) {
        if (address % 256 == 0 && !progress.Shown())
            ProgressLine("Page: %08lx - %08lx\r", static_cast<unsigned long>(address),
                         static_cast<unsigned long>(address + 255));
        if (putc(ReadEpromByte(board, lines, address), file) == EOF)
            return false;
        if (address % 256 == 255)
            progress.Advance(address + 1);
    }
    progress.Finish();
    return true;
}

} // namespace

bool EpromHardId(const BoardAccess& board)
{
    std::fputs("Bitte sicherstellen, dass sich die Jumper in der richtigen\nPosition befinden:\n"
               "JP1 2-3, JP2 1-2, JP3 1-2!!!!(bitte keine 12V), JP4 2-3\nweiter mit <ENTER>\n",
               stdout);
    WaitForEnter();
    for (uint32_t i = 0; i < 16; ++i)
        std::printf("%02x ", ReadChipByte(board, kSignatureAddress + i));
    std::fputs("\n", stdout);
    uint8_t maker = ReadChipByte(board, kSignatureAddress);
    uint8_t device = ReadChipByte(board, kSignatureAddress + 1);
    uint16_t id = static_cast<uint16_t>(maker + 256 * device);
    if (const EpromInfo* flash = FindId(HardIdFlashTable, id))
        std::printf("IDX: Flash-ROM 0x%04x - %d KByte - %s %s\n", id, flash->size / 8, flash->vendor, flash->name);
    else if (const EpromInfo* eprom = FindId(EpromTable, id))
        std::printf("IDX: EPROM 0x%04x - %d KByte - %s %s\n", id, eprom->size / 8, eprom->vendor, eprom->name);
    else {
        std::printf("IDX: 0x%04x - %s\n", id, "unbekannter Typ");
        return false;
    }
    return true;
}

bool EpromIdList()
{
    std::fputs("Folgende Flash-ROM Typen werden erkannt:\n", stdout);
    ListTable(HardIdFlashTable, "IDX: Flash-ROM 0x%04x - %4d KByte - %s %s\n");
    std::fputs("Folgende EPROM Typen werden erkannt:\n", stdout);
    ListTable(EpromTable, "IDX: EPROM     0x%04x - %4d KByte - %s %s\n");
    return true;
}

bool EpromRead(const BoardAccess& board, const char* fileName, uint16_t sizeKByte)
{
    if (const char* refusal = Refusal(board, sizeKByte)) {
        std::fputs(refusal, stdout);
        return false;
    }
    // The output is created before any prompt, so that a name that cannot be
    // written is known before the user sets jumpers.
    if (!OutputAllowed(fileName))
        return false;
    OutputFile output;
    if (!output.Open(fileName))
        return false;
    if (sizeKByte > 64) {
        std::fputs("\n JP5 muss auf Position 2-3 gesetzt sein \n", stdout);
        std::fputs("\n Weiter mit Enter ! \n", stdout);
        WaitForEnter();
    }
    std::fputs("\n Hinweis: auf die richtige Größe des EPROM's achten, da sonst\n"
               "         eventuell falsche Daten ausgelesen werden können.\n",
               stdout);
    std::printf("Rom auslesen -> '%s'\n", fileName);
    return output.Finish(CopyEprom(board, sizeKByte, output.Stream()));
}
