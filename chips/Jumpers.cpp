#include "chips/Jumpers.h"

#include "chips/Detection.h"
#include "chips/FlashModule.h"
#include "hardware/Menus.h"
#include "platform/Console.h"

#include <cstdio>

namespace {

constexpr uint8_t kBlinkingRed = 0x84;
constexpr uint8_t kRed = 0x04;
constexpr uint8_t kYellow = 0x0E;

// How one jumper setting is drawn: the RevD line, and the bar and the label
// of the RevE/RevF columns.
struct JumperStyle {
    JumperSetting setting;
    const char* line;
    const char* bar;
    const char* label;
};

constexpr JumperStyle kStyles[] = {
    {JumperSetting::Pins1To2, "|## |  1-2", "|## |", " 1-2 "},
    {JumperSetting::Open, "|   | offen", "|   |", "offen"},
    {JumperSetting::Pins2To3, "| ##|  2-3", "| ##|", " 2-3 "},
};

const JumperStyle* StyleOf(const FlashInfo& info, int number)
{
    JumperSetting setting = Jumper(info, number);
    for (const JumperStyle& style : kStyles)
        if (style.setting == setting)
            return &style;
    return nullptr;
}

void DrawRevD(const FlashInfo& info)
{
    for (int number = 1; number <= kJumperCount; ++number) {
        const JumperStyle* style = StyleOf(info, number);
        std::printf("JP%d %s\n", number, style ? style->line : "");
    }
}

void DrawColumns(const FlashInfo& info)
{
    for (int number = 1; number <= kJumperCount; ++number)
        std::printf(" JP%d    ", number);
    std::printf("\n");
    for (int number = 1; number <= kJumperCount; ++number) {
        const JumperStyle* style = StyleOf(info, number);
        std::printf("%s   ", style ? style->bar : "");
    }
    std::printf("\n");
    for (int number = 1; number <= kJumperCount; ++number) {
        const JumperStyle* style = StyleOf(info, number);
        std::printf("%s   ", style ? style->label : "");
    }
    std::printf("\n");
}

void ColouredWrite(uint8_t attribute, const char* text)
{
    ConsoleSetAttribute(attribute);
    ConsoleWrite(text);
}

// Looks for a chip in the other socket that 12 V would harm; the last such
// hit is named, a doubtful one too. False when the probes changed a page
// there that could not be put back.
bool CheckOtherSocket(const BoardAccess& board)
{
    BoardAccess other = board;
    other.socket = board.socket == kSocketDip32 ? kSocketPlcc32 : kSocketDip32;
    TqDList<FlashDetect> hits;
    TqDList<FlashDetect> doubtful;
    if (!DetectAll(other, hits, doubtful).pagesBack) {
        std::printf("Abgebrochen: Die Prüfung der %s-Fassung hat dort eine Seite verändert, die sich nicht "
                    "zurückschreiben ließ; es wurde nichts geschrieben.\n",
                    other.socket == kSocketDip32 ? "DIP32" : "PLCC32");
        return false;
    }
    const FlashInfo* fiveVolt = nullptr;
    for (const TqDList<FlashDetect>* list : {&hits, &doubtful}) {
        for (const FlashDetect* hit : *list) {
            TraceHit(*hit);
            if (!Needs12V(hit->info))
                fiveVolt = &hit->info;
        }
    }
    if (!fiveVolt)
        return true;
    char text[256];
    std::snprintf(text, sizeof text,
                  "In der %s-Fassung befindet sich ein IC(%s),\n\rder für 12V nicht ausgelegt ist.\n\r"
                  "Dieser könnte eventuell beschädigt werden!",
                  SocketName(other.socket), fiveVolt->name);
    ColouredWrite(kYellow, text);
    ConsoleRestoreAttribute();
    ConsoleWrite("\r\n");
    return true;
}

bool Warn12V(const BoardAccess& board)
{
    ColouredWrite(kBlinkingRed, "Achtung!!! JP3 wird auf 12V gesetzt!!!");
    ColouredWrite(kRed, "\n\rBitte überprüfen, ob sich kein 5V-FlashROM auf der anderen Fassung befindet.\r");
    ConsoleRestoreAttribute();
    ConsoleWrite("\r\n");
    return CheckOtherSocket(board);
}

} // namespace

bool ShowJumpers(const BoardAccess& board, const FlashInfo& info)
{
    std::printf("Jumper setzen:\n");
    if (board.hardware == kRevD)
        DrawRevD(info);
    else if (board.hardware == kRevE || board.hardware == kRevF)
        DrawColumns(info);
    std::fflush(stdout);
    if (Needs12V(info) && !Warn12V(board))
        return false;
    std::printf("weiter mit <enter>, abbrechen mit <ctrl><break>\n");
    std::fflush(stdout);
    WaitForEnter();
    return true;
}
