#include "hardware/Menus.h"

#include "hardware/Pio.h"
#include "platform/ExitStatus.h"
#include "support/NumberText.h"

#include <cstdlib>
#include <cstring>
#include <stdio_ext.h>
#include <termios.h>
#include <unistd.h>

namespace {

struct Menu {
    const char* lines; // the choices and the prompt
    const char* refusal;
    long choices; // valid answers are 0 to choices - 1
};

constexpr Menu kPortMenu = {
    "PORT-AUSWAHL : 0 - erster  IDE-Port\n"
    "             : 1 - zweiter IDE-Port\n"
    "             : 2 - dritter IDE-Port\n"
    "             : 3 - vierter IDE-Port\n"
    "Eingabe      : ",
    "fehlerhafte Eingabe: gültige Werte sind 0,1,2 oder 3\n\n",
    4,
};

constexpr Menu kSocketMenu = {
    "CHIP-AUSWAHL : 0 - DIP32\n"
    "             : 1 - PLCC32\n"
    "Eingabe      : ",
    "fehlerhafte Eingabe: gültige Werte sind 0 oder 1\n\n",
    2,
};

bool IsTerminal(std::FILE* input)
{
    int fd = fileno(input);
    return fd >= 0 && isatty(fd);
}

[[noreturn]] void InputEnded()
{
    std::fputs("Eingabe beendet - Abbruch.\n", stdout);
    std::exit(kStatusFailed);
}

// A terminal loses everything typed ahead. Scripted input (pipe, file) loses
// nothing here: each read already dropped the rest of the line it stopped in,
// so the next answer is the next line.
void DiscardPendingInput(std::FILE* input)
{
    if (!IsTerminal(input))
        return;
    __fpurge(input);
    tcflush(fileno(input), TCIFLUSH);
}

void DropRestOfLine(std::FILE* input)
{
    if (IsTerminal(input))
        return;
    int c;
    do
        c = std::getc(input);
    while (c != '\n' && c != EOF);
}

// Reads a word of at most three characters, as "%3s" does.
void ReadWord(std::FILE* input, char (&word)[4])
{
    std::fflush(stdout);
    DiscardPendingInput(input);
    if (std::fscanf(input, "%3s", word) != 1)
        InputEnded();
    DropRestOfLine(input);
}

long AskMenu(const Menu& menu, std::FILE* input)
{
    for (;;) {
        std::fputs(menu.lines, stdout);
        char word[4];
        ReadWord(input, word);
        uint32_t answer = 0;
        if (std::strlen(word) == 1 && ReadNumber(word, static_cast<uint32_t>(menu.choices - 1), answer))
            return answer;
        std::fputs(menu.refusal, stdout);
    }
}

} // namespace

uint16_t AskPort(std::FILE* input) { return PortBase(AskMenu(kPortMenu, input)); }
int16_t AskSocket(std::FILE* input) { return static_cast<int16_t>(AskMenu(kSocketMenu, input)); }

void WaitForEnter(std::FILE* input)
{
    std::fflush(stdout);
    DiscardPendingInput(input);
    int c;
    do {
        c = std::getc(input);
        if (c == EOF)
            InputEnded();
    } while (c != '\n');
}

uint16_t AskPort() { return AskPort(stdin); }
int16_t AskSocket() { return AskSocket(stdin); }
void WaitForEnter() { WaitForEnter(stdin); }
