#pragma once

#include "platform/BusLine.h"
#include "platform/TraceFile.h"
#include "platform/VcdTrace.h"
#include "sim/ChipModel.h"

#include <cstddef>
#include <memory>
#include <string>

namespace sim {

// The bus trace of a run: one line per port access (port 0x41 left out),
// interrupt switch and sleep, times in virtual microseconds; notes of the
// chip models start with '#'. The file is written so that a signal handler
// can still flush it. A trace can instead draw the run as a waveform.
class BusTrace : public NoteSink, private VcdOutput {
public:
    BusTrace() = default;
    BusTrace(const BusTrace&) = delete;
    BusTrace& operator=(const BusTrace&) = delete;

    // Creates or empties the trace file.
    bool Open(const std::string& path, std::string& error);
    bool On() const { return file.IsOpen(); }
    // Draws the run as a waveform instead of writing lines; the arguments
    // are those of VcdTrace.
    void DrawWaveform(uint32_t base, Nanos accessNs, const SocketPinLevels& pins);
    // Completes a waveform at the end of the run; lines need nothing.
    void End(Nanos at);

    void Out(Nanos at, uint16_t port, uint8_t value);
    void In(Nanos at, uint16_t port, uint8_t value);
    void InterruptsOff(Nanos at);
    void InterruptsOn(Nanos at);
    void Sleep(Nanos at, unsigned ms);
    bool Wanted() const override { return On() && !muted; }
    void Note(const std::string& text) override;

    // Writes what is buffered; async-signal-safe.
    void Flush() { file.Flush(); }
    // Says on standard error when a write of the trace failed; false then.
    bool Complete() const;
    // Drops further notes (while the run is being ended by a signal).
    void Mute() { muted = true; }

private:
    void Event(BusEvent event, Nanos at, uint16_t port, unsigned value);
    void Line(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void Append(const char* text, size_t length) override { file.Put(text, length); }

    TraceFile file;
    bool muted = false;
    std::unique_ptr<VcdTrace> waveform;
};

} // namespace sim
