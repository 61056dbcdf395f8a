#include "platform/PortTrace.h"

#include "platform/TimeUnits.h"

#include <new>
#include <utility>

PortTrace::PortTrace(std::string path) : path(std::move(path))
{
    chunks[0] = new (std::nothrow) Entry[kChunkEvents];
    if (chunks[0] == nullptr) {
        full = true;
        used = kChunkEvents;
    }
}

PortTrace::~PortTrace()
{
    Write();
    RemoveExitHooks(*this);
    for (Entry* chunk : chunks)
        delete[] chunk;
}

bool PortTrace::Open(uint16_t base, std::string& error)
{
    if (!file.Create(path, error))
        return false;
    // The declarations take memory: made now, not in a signal handler.
    if (VcdTrace::IsVcdName(path)) {
        VcdOutput& output = *this;
        waveform = std::make_unique<VcdTrace>(base, kAccessNs, pinLevels, output);
    }
    InstallExitHooks(*this);
    return true;
}

bool PortTrace::NextChunk()
{
    if (full || current + 1 == kMaxChunks) {
        full = true;
        return false;
    }
    Entry* chunk = new (std::nothrow) Entry[kChunkEvents];
    if (chunk == nullptr) {
        full = true;
        return false;
    }
    counts[current] = used;
    chunks[++current] = chunk;
    used = 0;
    return true;
}

void PortTrace::MakeRoom()
{
    if (kChunkEvents - used < kRoom)
        NextChunk();
}

void PortTrace::Write()
{
    if (!file.IsOpen() || written)
        return;
    written = true;
    counts[current] = used;
    uint64_t end = 0;
    for (size_t chunk = 0; chunk <= current && chunks[chunk] != nullptr; ++chunk) {
        for (size_t i = 0; i < counts[chunk]; ++i) {
            const Entry& entry = chunks[chunk][i];
            if (waveform)
                end = Draw(entry, end);
            else
                PutLine(entry);
        }
    }
    if (waveform)
        waveform->End(end);
    if (full) {
        static const char kLostLine[] = "# Kein Speicher mehr: die weiteren Zugriffe fehlen\n";
        static const char kLostComment[] = "$comment Kein Speicher mehr: die weiteren Zugriffe fehlen $end\n";
        if (waveform)
            file.Put(kLostComment, sizeof kLostComment - 1);
        else
            file.Put(kLostLine, sizeof kLostLine - 1);
    }
    file.Close();
}

void PortTrace::PutLine(const Entry& entry)
{
    char line[kBusLineMax];
    file.Put(line, FormatBusLine(line, entry.event, entry.at, entry.port, entry.value));
}

// A sleep shows only as time passing; returns when the run has got to.
uint64_t PortTrace::Draw(const Entry& entry, uint64_t end)
{
    uint64_t done = entry.at + kAccessNs;
    switch (entry.event) {
    case BusEvent::Out:
        waveform->Out(entry.at, entry.port, static_cast<uint8_t>(entry.value));
        break;
    case BusEvent::In:
        waveform->In(entry.at, entry.port, static_cast<uint8_t>(entry.value));
        break;
    case BusEvent::InterruptsOff:
        waveform->InterruptsOff(entry.at);
        break;
    case BusEvent::InterruptsOn:
        waveform->InterruptsOn(entry.at);
        break;
    case BusEvent::Sleep:
        done = entry.at + entry.value * kNanosPerMilli;
        break;
    }
    return done > end ? done : end;
}
