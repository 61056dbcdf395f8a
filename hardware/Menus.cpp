#include "hardware/Menus.h"

#include "hardware/Pio.h"
#include "platform/ExitStatus.h"
#include "support/NumberText.h"

#include <cctype>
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

// A line longer than any answer, or this many wrong answers in a row, is no
// user at the keyboard (< /dev/zero, yes 9 |): the input counts as ended.
constexpr long kMaxLineBytes = 4096;
constexpr int kMaxWrongAnswers = 10;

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
    long count = 0;
    do {
        c = std::getc(input);
        if (++count > kMaxLineBytes)
            InputEnded();
    } while (c != '\n' && c != EOF);
}

// Reads a word of at most three characters, as "%3s" does, but skips no
// more than a line's worth of blanks before it.
void ReadWord(std::FILE* input, char (&word)[4])
{
    std::fflush(stdout);
    DiscardPendingInput(input);
    int c = std::getc(input);
    for (long skipped = 0; c != EOF && std::isspace(c); c = std::getc(input))
        if (++skipped > kMaxLineBytes)
            InputEnded();
    if (c == EOF)
        InputEnded();
    size_t length = 0;
    for (; c != EOF && !std::isspace(c) && length < 3; c = std::getc(input))
        word[length++] = static_cast<char>(c);
    word[length] = '\0';
    if (c != EOF)
        std::ungetc(c, input);
    DropRestOfLine(input);
}

long AskMenu(const Menu& menu, std::FILE* input)
{
    for (int wrong = 0; wrong < kMaxWrongAnswers; ++wrong) {
        std::fputs(menu.lines, stdout);
        char word[4];
        ReadWord(input, word);
        uint32_t answer = 0;
        if (std::strlen(word) == 1 && ReadNumber(word, static_cast<uint32_t>(menu.choices - 1), answer))
            return answer;
        std::fputs(menu.refusal, stdout);
    }
    InputEnded();
}

} // namespace

uint16_t AskPort(std::FILE* input) { return PortBase(AskMenu(kPortMenu, input)); }
int16_t AskSocket(std::FILE* input) { return static_cast<int16_t>(AskMenu(kSocketMenu, input)); }

void WaitForEnter(std::FILE* input)
{
    std::fflush(stdout);
    DiscardPendingInput(input);
    int c;
    long count = 0;
    do {
        c = std::getc(input);
        if (c == EOF || ++count > kMaxLineBytes)
            InputEnded();
    } while (c != '\n');
}

uint16_t AskPort() { return AskPort(stdin); }
int16_t AskSocket() { return AskSocket(stdin); }
void WaitForEnter() { WaitForEnter(stdin); }
