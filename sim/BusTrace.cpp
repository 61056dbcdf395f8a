#include "sim/BusTrace.h"

#include "platform/WriteAll.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace sim {

namespace {
// Longest line worth keeping in one piece; longer notes are cut.
constexpr size_t kLineMax = 512;
} // namespace

BusTrace::~BusTrace()
{
    if (fd < 0)
        return;
    Flush();
    ::close(fd);
}

bool BusTrace::Open(const std::string& path, std::string& error)
{
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd >= 0)
        return true;
    error = "Trace-Datei '" + path + "' kann nicht angelegt werden: " + std::strerror(errno);
    return false;
}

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

void BusTrace::Flush()
{
    WriteAll(fd, buffer, used);
    used = 0;
}

void BusTrace::Event(BusEvent event, Nanos at, uint16_t port, unsigned value)
{
    if (kCapacity - used < kLineMax)
        Flush();
    used += FormatBusLine(buffer + used, event, at, port, value);
}

// Pieces of a waveform go into the buffer whole where they fit.
void BusTrace::Append(const char* text, size_t length)
{
    if (kCapacity - used < length)
        Flush();
    while (length > 0) {
        size_t part = length < kCapacity - used ? length : kCapacity - used;
        std::memcpy(buffer + used, text, part);
        used += part;
        text += part;
        length -= part;
        if (length > 0)
            Flush();
    }
}

void BusTrace::Line(const char* format, ...)
{
    if (kCapacity - used < kLineMax)
        Flush();
    va_list args;
    va_start(args, format);
    int length = std::vsnprintf(buffer + used, kLineMax, format, args);
    va_end(args);
    if (length < 0)
        return;
    if (static_cast<size_t>(length) < kLineMax) {
        used += static_cast<size_t>(length);
        return;
    }
    used += kLineMax - 1;
    buffer[used - 1] = '\n';
}

} // namespace sim
