#pragma once

#include "platform/BusLine.h"
#include "platform/ExitHooks.h"
#include "platform/SocketPinLevels.h"
#include "platform/TraceFile.h"
#include "platform/VcdTrace.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// The trace of the real port accesses of a run (BRENNER_TRACE). Events collect
// in memory and are written out as text when the run ends, also by std::exit
// and on the signals the exit hooks catch, so that writing never stretches a
// page load. A file named *.vcd gets the run as a waveform instead.
class PortTrace : private VcdOutput, private ExitSaver {
public:
    explicit PortTrace(std::string path);
    ~PortTrace() override;
    PortTrace(const PortTrace&) = delete;
    PortTrace& operator=(const PortTrace&) = delete;

    // Creates the file; false with a message when it cannot be. base:
    // register 0 of the board's IDE block, for a waveform.
    bool Open(uint16_t base, std::string& error);

    void Record(BusEvent event, int64_t atNs, uint16_t port, unsigned value)
    {
        if (used == kChunkEvents && !NextChunk())
            return;
        chunks[current][used++] = Entry{static_cast<uint64_t>(atNs), value, port, event};
    }
    // Takes the memory for a command sequence before it starts, so that none
    // is taken inside it.
    void MakeRoom();
    // Writes what was recorded, once; async-signal-safe (a waveform's
    // declarations are made by Open).
    void Write();

private:
    struct Entry {
        uint64_t at;
        uint32_t value;
        uint16_t port;
        BusEvent event;
    };
    // 64 Ki events of 16 bytes, 1 MiB a chunk; at most 4 Ki chunks (4 GiB,
    // 268 million accesses: more than ten reads of the largest chip).
    static constexpr size_t kChunkEvents = 1 << 16;
    static constexpr size_t kRoom = 1 << 12; // more than any command sequence takes
    static constexpr size_t kMaxChunks = 1 << 12;
    // What a waveform shows as the length of one port access: about what an
    // access in IDE PIO mode 0 takes, and the virtual board's default io_ns.
    static constexpr uint64_t kAccessNs = 1000;

    // False when no more memory can be had; later events are then lost.
    bool NextChunk();
    void PutLine(const Entry& entry);
    // Draws an event into the waveform; returns the later of end and the
    // event's end.
    uint64_t Draw(const Entry& entry, uint64_t end);
    void Append(const char* text, size_t length) override { file.Put(text, length); }
    void SaveBeforeExit(bool) override { Write(); }

    std::string path;
    TraceFile file;
    bool written = false;
    size_t current = 0;
    size_t used = 0;
    size_t counts[kMaxChunks] = {};
    Entry* chunks[kMaxChunks] = {};
    bool full = false;
    UnknownPinLevels pinLevels;
    std::unique_ptr<VcdTrace> waveform;
};
