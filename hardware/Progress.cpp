#include "hardware/Progress.h"

#include "hardware/ProgressText.h"
#include "hardware/Terminal.h"
#include "platform/Console.h"
#include "platform/Platform.h"
#include "support/Diag.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Real time between two redraws: a handful a second costs nothing on the bus.
constexpr int64_t kRedrawMs = 200;

struct CountLine {
    bool active = false;
    const char* action = "";
    uint64_t done = 0;
    uint64_t total = 0;
    int64_t startMs = 0;
};

struct WaitLine {
    bool active = false;
    const char* action = "";
    int64_t typicalMs = 0;
    int64_t maximumMs = 0;
    int64_t startMs = 0;
};

struct Display {
    CountLine count;
    WaitLine wait;
    int64_t drawnAtMs = 0; // real time of the last redraw
    bool drawn = false;    // the line has been drawn since the last change of what it shows
    int drawnColumns = 0;  // width of the text last drawn, which a shorter one must cover
};

Display display;

int64_t RealMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

const char* Setting() { return std::getenv("BRENNER_PROGRESS"); }

std::string CurrentText(int columns)
{
    int64_t elapsed = ClockMilliseconds();
    if (display.wait.active)
        return WaitText(
            {display.wait.action, elapsed - display.wait.startMs, display.wait.typicalMs, display.wait.maximumMs},
            columns);
    return ProgressText(
        {display.count.action, display.count.done, display.count.total, elapsed - display.count.startMs}, columns);
}

// Redraws the line; unless forced, not sooner than kRedrawMs after the last.
void Draw(bool force)
{
    int64_t now = RealMs();
    if (!force && display.drawn && now - display.drawnAtMs < kRedrawMs)
        return;
    if (!display.drawn && display.drawnColumns == 0)
        StartProgressOnOwnLine();
    int columns = ConsoleColumns();
    std::string text = CurrentText(columns);
    int cover = std::min(display.drawnColumns, columns - 1) - TextColumns(text);
    if (cover > 0)
        text.append(static_cast<size_t>(cover), ' ');
    ProgressLine("\r%s", text.c_str());
    display.drawnColumns = TextColumns(text);
    display.drawnAtMs = now;
    display.drawn = true;
}

// A new line begins: its first state is drawn at once.
void Begin()
{
    display.drawn = false;
    display.drawnColumns = 0;
    Draw(true);
}

} // namespace

bool ProgressForced()
{
    const char* setting = Setting();
    return setting && std::strcmp(setting, "1") == 0;
}

bool ProgressShown()
{
    const char* setting = Setting();
    if (setting && std::strcmp(setting, "0") == 0)
        return false;
    return ProgressForced() || (ConsoleIsTerminal() && !DiagEnabled(1));
}

Progress::Progress(const char* action, uint64_t total) : shown(ProgressShown())
{
    if (!shown)
        return;
    display.count = CountLine{true, action, 0, total, ClockMilliseconds()};
    Begin();
}

Progress::~Progress()
{
    if (shown)
        display.count.active = false;
}

void Progress::Advance(uint64_t done)
{
    if (!shown)
        return;
    display.count.done = done;
    if (!display.wait.active)
        Draw(false);
}

void Progress::Finish()
{
    if (!shown || !display.count.active)
        return;
    Draw(true);
    display.count.active = false;
}

ProgressWait::ProgressWait(const char* action, int64_t typicalMs, int64_t maximumMs)
{
    if (!ProgressShown())
        return;
    display.wait = WaitLine{true, action, typicalMs, maximumMs, ClockMilliseconds()};
    Begin();
}

void ProgressWait::End()
{
    if (!display.wait.active)
        return;
    Draw(true);
    display.wait.active = false;
    // A count that the wait interrupted takes the line back at its next step.
    display.drawn = false;
}

void ProgressTick()
{
    if (display.wait.active || display.count.active)
        Draw(false);
}
