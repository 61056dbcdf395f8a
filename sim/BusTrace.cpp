#include "sim/BusTrace.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace sim {

namespace {
// Longest line worth keeping in one piece; longer notes are cut.
constexpr size_t kLineMax = 512;
} // namespace

bool BusTrace::Complete() const
{
    if (file.Failure() == 0)
        return true;
    std::fprintf(stderr, "Trace-Datei '%s' ist unvollständig: %s\n", file.Path().c_str(),
                 std::strerror(file.Failure()));
    return false;
}

bool BusTrace::Open(const std::string& path, std::string& error) { return file.Create(path, error); }

void BusTrace::DrawWaveform(uint32_t base, Nanos accessNs, const SocketPinLevels& pins)
{
    VcdOutput& output = *this;
    waveform = std::make_unique<VcdTrace>(base, accessNs, pins, output);
}

void BusTrace::End(Nanos at)
{
    if (waveform)
        waveform->End(at);
}

void BusTrace::Out(Nanos at, uint16_t port, uint8_t value)
{
    if (waveform)
        return waveform->Out(at, port, value);
    Event(BusEvent::Out, at, port, value);
}

void BusTrace::In(Nanos at, uint16_t port, uint8_t value)
{
    if (waveform)
        return waveform->In(at, port, value);
    Event(BusEvent::In, at, port, value);
}

void BusTrace::InterruptsOff(Nanos at)
{
    if (waveform)
        return waveform->InterruptsOff(at);
    Event(BusEvent::InterruptsOff, at, 0, 0);
}

void BusTrace::InterruptsOn(Nanos at)
{
    if (waveform)
        return waveform->InterruptsOn(at);
    Event(BusEvent::InterruptsOn, at, 0, 0);
}

void BusTrace::Sleep(Nanos at, unsigned ms)
{
    if (!waveform)
        Event(BusEvent::Sleep, at, 0, ms);
}

void BusTrace::Note(const std::string& text)
{
    if (muted || !On())
        return;
    if (waveform)
        return waveform->Note(text);
    Line(text.compare(0, 1, "#") == 0 ? "%s\n" : "# %s\n", text.c_str());
}

void BusTrace::Event(BusEvent event, Nanos at, uint16_t port, unsigned value)
{
    char line[kBusLineMax];
    file.Put(line, FormatBusLine(line, event, at, port, value));
}

void BusTrace::Line(const char* format, ...)
{
    char line[kLineMax];
    va_list args;
    va_start(args, format);
    int length = std::vsnprintf(line, kLineMax, format, args);
    va_end(args);
    if (length < 0)
        return;
    if (static_cast<size_t>(length) >= kLineMax) {
        length = static_cast<int>(kLineMax - 1);
        line[length - 1] = '\n';
    }
    file.Put(line, static_cast<size_t>(length));
}

} // namespace sim
