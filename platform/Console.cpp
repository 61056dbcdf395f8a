#include "platform/Console.h"

#include <cstdio>
#include <cstdlib>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// ANSI colour number of each PC colour (blue, green, cyan, red, magenta,
// brown, grey in PC order).
constexpr int kAnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr int kDefaultColumns = 80;

bool ColoursWanted() { return ConsoleIsTerminal() && std::getenv("NO_COLOR") == nullptr; }

} // namespace

void AnsiSequence(uint8_t attribute, char* text, std::size_t size)
{
    int colour = kAnsiColour[attribute & 0x07];
    int first = attribute & 0x08 ? 90 : 30; // bright colours
    std::snprintf(text, size, "\033[0;%s%dm", attribute & 0x80 ? "5;" : "", first + colour);
}

void ConsoleSetAttribute(uint8_t attribute)
{
    if (!ColoursWanted())
        return;
    char sequence[32];
    AnsiSequence(attribute, sequence, sizeof sequence);
    ConsoleWrite(sequence);
}

void ConsoleRestoreAttribute()
{
    if (ColoursWanted())
        ConsoleWrite("\033[0m");
}

void ConsoleWrite(const char* text)
{
    std::fputs(text, stdout);
    std::fflush(stdout);
}

bool ConsoleIsTerminal() { return isatty(STDOUT_FILENO); }

int ConsoleColumns()
{
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    const char* columns = std::getenv("COLUMNS");
    char* end = nullptr;
    long value = columns ? std::strtol(columns, &end, 10) : 0;
    return value > 0 && value < 10000 && end && *end == '\0' ? static_cast<int>(value) : kDefaultColumns;
}
