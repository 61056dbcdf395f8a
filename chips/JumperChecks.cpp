#include "chips/JumperChecks.h"

#include <cstdio>

namespace {

// A page with A14 and A15 high.
constexpr uint32_t kSignaturePage = 0xC000;

const char* SettingText(JumperSetting setting)
{
    switch (setting) {
    case JumperSetting::Pins1To2:
        return "1-2";
    case JumperSetting::Open:
        return "offen";
    case JumperSetting::Pins2To3:
        return "2-3";
    default:
        return "?";
    }
}

} // namespace

bool SignatureSetUpOff(const BoardAccess& board, FlashModule& module, const FlashInfo& info)
{
    module.Reset(board);
    uint8_t maker = ReadChipByte(board, kSignaturePage);
    uint8_t device = ReadChipByte(board, kSignaturePage + 1);
    if (maker != (info.id & 0xFF) || device != info.id >> 8)
        return true;
    for (uint32_t offset = 2; offset < kWritePageBytes; ++offset)
        if (ReadChipByte(board, kSignaturePage + offset) != (offset & 1 ? device : maker))
            return true;
    std::printf("Jumper JP4 prüfen: An 0x%05lx-0x%05lx liest der Chip nur seine ID-Codes %02x %02x, wie bei JP4 auf "
                "2-3 (EPROM-Kennung); für diesen Chip gehört JP4 auf %s. Es wurde nichts getan.\n",
                static_cast<unsigned long>(kSignaturePage),
                static_cast<unsigned long>(kSignaturePage + kWritePageBytes - 1), maker, device,
                SettingText(Jumper(info, 4)));
    return false;
}

void AliasWatch::Before(const BoardAccess& board, FlashModule& module, const FlashInfo& info, uint32_t address)
{
    watched = nullptr;
    for (Line& line : lines) {
        if ((address & line.bit) == 0 || line.checked || line.bit >= ChipBytes(info))
            continue;
        line.checked = true;
        watched = &line;
        page = address;
        count = BytesInChip(info, address, kWritePageBytes);
        module.Reset(board);
        for (uint32_t i = 0; i < count; ++i)
            cells[i] = ReadChipByte(board, (address & ~line.bit) + i);
        return;
    }
}

bool AliasWatch::After(const BoardAccess& board, FlashModule& module)
{
    if (!watched)
        return true;
    module.Reset(board);
    uint32_t alias = page & ~watched->bit;
    for (uint32_t i = 0; i < count; ++i) {
        if (ReadChipByte(board, alias + i) == cells[i])
            continue;
        std::printf("\nJumper JP%d prüfen: Die Seite 0x%05lx ist bei 0x%05lx angekommen, A%d erreicht den Chip "
                    "nicht. Schreiben abgebrochen; die Bytes ab 0x%05lx sind überschrieben.\n",
                    watched->jumper, static_cast<unsigned long>(page), static_cast<unsigned long>(alias),
                    watched->bit == 0x20000 ? 17 : 18, static_cast<unsigned long>(alias));
        return false;
    }
    return true;
}
