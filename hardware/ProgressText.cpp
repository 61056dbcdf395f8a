#include "hardware/ProgressText.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>

namespace {

constexpr int kActionColumns = 12;
constexpr int kFullBar = 20;
constexpr int kShortestBar = 5;
// Amounts below this are counted in bytes, larger ones in KB.
constexpr uint64_t kBytesShownUpTo = 10240;

std::string Printed(const char* format, unsigned long long a, unsigned long long b = 0, unsigned long long c = 0)
{
    char text[64];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

std::string PaddedAction(const char* action)
{
    std::string text = action;
    int columns = TextColumns(text);
    if (columns < kActionColumns)
        text.append(static_cast<size_t>(kActionColumns - columns), ' ');
    return text;
}

// Minutes and seconds, "3:07".
std::string Clock(int64_t ms)
{
    unsigned long long seconds = static_cast<unsigned long long>(std::max<int64_t>(ms, 0) + 500) / 1000;
    return Printed("%llu:%02llu", seconds / 60, seconds % 60);
}

// Seconds with a tenth below ten seconds, "7,3 s", "8 s" or "64 s"; a time
// that is not zero never shows as 0.
std::string Seconds(int64_t ms)
{
    unsigned long long tenths = static_cast<unsigned long long>(std::max<int64_t>(ms, 0) + 50) / 100;
    if (ms > 0 && tenths == 0)
        tenths = 1;
    if (tenths < 100 && tenths % 10 != 0)
        return Printed("%llu,%llu s", tenths / 10, tenths % 10);
    return Printed("%llu s", (tenths + 5) / 10);
}

std::string Amount(uint64_t done, uint64_t total)
{
    if (total < kBytesShownUpTo)
        return Printed("%llu/%llu Bytes", done, total);
    return Printed("%llu/%llu KB", done / 1024, (total + 1023) / 1024);
}

std::string TimeLeft(const ProgressFigures& f)
{
    if (f.done >= f.total)
        return "noch " + Clock(0);
    if (f.done == 0 || f.elapsedMs <= 0)
        return "noch -:--";
    double left =
        static_cast<double>(f.elapsedMs) * static_cast<double>(f.total - f.done) / static_cast<double>(f.done);
    return "noch " + Clock(static_cast<int64_t>(left));
}

// A bar of width cells, filled to share, with an optional mark inside.
std::string Bar(int width, double share, double mark = -1)
{
    int filled = static_cast<int>(std::clamp(share, 0.0, 1.0) * width);
    std::string cells(static_cast<size_t>(filled), '#');
    cells.append(static_cast<size_t>(width - filled), '.');
    int at = static_cast<int>(mark * width);
    if (mark > 0 && at < width && at >= filled)
        cells[static_cast<size_t>(at)] = '|';
    return "[" + cells + "]";
}

// Bar width that lets head + bar + tail fit into room columns, 0 if none does.
int BarFor(const std::string& head, const std::string& tail, int room)
{
    int left = room - TextColumns(head) - TextColumns(tail) - 2;
    return left >= kShortestBar ? std::min(left, kFullBar) : 0;
}

// The first candidate that fits, else the last one cut.
std::string Fitted(std::initializer_list<std::string> candidates, int room)
{
    for (const std::string& text : candidates)
        if (TextColumns(text) <= room)
            return text;
    return CutToColumns(*(candidates.end() - 1), std::max(room, 0));
}

} // namespace

int TextColumns(const std::string& text)
{
    return static_cast<int>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string CutToColumns(std::string text, int columns)
{
    int taken = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && ++taken > columns) {
            text.resize(i);
            break;
        }
    }
    return text;
}

std::string ProgressText(const ProgressFigures& f, int columns)
{
    int room = columns - 1;
    uint64_t done = std::min(f.done, f.total);
    unsigned percent = f.total == 0 ? 100 : static_cast<unsigned>(done * 100 / f.total);
    std::string head = PaddedAction(f.action) + Printed(" %3llu %%", percent);
    std::string amount = Amount(done, f.total);
    std::string times = Clock(f.elapsedMs) + ", " + TimeLeft(f);
    std::string tail = "  " + amount + "  " + times;
    int bar = BarFor(head, tail, room);
    double share = f.total == 0 ? 1.0 : static_cast<double>(done) / static_cast<double>(f.total);
    std::string withBar = bar > 0 ? head + " " + Bar(bar, share) + tail : head + tail;
    std::string bare = Printed("%llu %%", percent);
    return Fitted({withBar, head + tail, head + "  " + TimeLeft(f), bare + " " + TimeLeft(f), bare}, room);
}

std::string WaitText(const WaitFigures& f, int columns)
{
    int room = columns - 1;
    std::string waited = Seconds(f.waitedMs);
    std::string head = PaddedAction(f.action) + std::string(waited.size() < 6 ? 6 - waited.size() : 0, ' ') + waited;
    std::string limits = (f.typicalMs > 0 ? "typisch " + Seconds(f.typicalMs) + ", " : std::string()) + "maximal " +
                         Seconds(f.maximumMs);
    std::string tail = " " + limits;
    int bar = BarFor(head, tail, room);
    double share = f.maximumMs > 0 ? static_cast<double>(f.waitedMs) / static_cast<double>(f.maximumMs) : 1.0;
    double mark = f.maximumMs > 0 && f.typicalMs > 0 ? static_cast<double>(f.typicalMs) / f.maximumMs : -1;
    std::string withBar = bar > 0 ? head + " " + Bar(bar, share, mark) + tail : head + tail;
    return Fitted({withBar, head + tail, head + " von " + Seconds(f.maximumMs),
                   Seconds(f.waitedMs) + "/" + Seconds(f.maximumMs), Seconds(f.waitedMs)},
                  room);
}
