#pragma once

#include "platform/ParallelPorts.h"
#include "platform/SocketPinLevels.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Receives the text of a waveform piece by piece.
class VcdOutput {
public:
    virtual ~VcdOutput() = default;
    virtual void Append(const char* text, size_t length) = 0;
};

// A run drawn as a Value Change Dump (timescale 1 ns), worked out from its
// port accesses: the 8255's ports as written, the chip address the board
// drives, per socket the data bus with WE# and OE# (low for one access, the
// byte written or read on the bus), socket pins 1 and 30, the programming
// rail in volts and a wire that is high while interrupts are off; pins and
// rail the program does not know stay unknown (x).
// Buses are written bit by bit as wires named like PA[0], which waveform
// viewers join into buses again: sigrok's reader stops at the first change
// of a wider variable and drops what follows a comment. So notes only toggle
// a wire where they happen; their texts are comments at the end of the file.
class VcdTrace {
public:
    // Writes the declarations and the starting values. base: register 0 of
    // the board's IDE block (accesses elsewhere are not the board's);
    // accessNs: duration of one port access. Times are nanoseconds since the
    // start of the run.
    VcdTrace(uint32_t base, uint64_t accessNs, const SocketPinLevels& pins, VcdOutput& out);
    VcdTrace(const VcdTrace&) = delete;
    VcdTrace& operator=(const VcdTrace&) = delete;

    // A trace file that gets a waveform instead of text lines.
    static bool IsVcdName(const std::string& path);

    void Out(uint64_t at, uint16_t port, uint8_t value);
    void In(uint64_t at, uint16_t port, uint8_t value);
    void InterruptsOff(uint64_t at) { Interrupts(at, '1'); }
    void InterruptsOn(uint64_t at) { Interrupts(at, '0'); }
    void Note(const std::string& text);
    // Closes the last strobe, marks the end of the run at at and adds the
    // notes; the waveform takes nothing more after that.
    void End(uint64_t at);

private:
    enum Wire : uint8_t {
        kInterruptsOff,
        kNoteMark,
        kPin1,
        kPin30,
        kWriteDip,
        kReadDip,
        kWritePlcc,
        kReadPlcc,
        kWires
    };
    enum Bus : uint8_t { kPortA, kPortB, kPortC, kAddress, kDataDip, kDataPlcc, kBuses };
    static constexpr int32_t kFloating = -1; // a bus nobody drives
    static constexpr int32_t kUnknown = -2;  // before the starting values
    static constexpr unsigned kMaxWidth = 20;
    static constexpr size_t kPieceMax = 2048; // the changes of one event

    void Header();
    void StartingValues();
    // Ends an open strobe one access after it began but no later than limit
    // (just before the next access, so that back-to-back cycles keep their
    // edges); the changes that follow happen at at.
    void Begin(uint64_t at, uint64_t limit);
    void Begin(uint64_t at) { Begin(at, at); }
    void ShowPorts();
    void ShowPins();
    void Cycle(unsigned socket, bool write, uint8_t value);
    void Interrupts(uint64_t at, char off);
    void SetWire(Wire wire, char level);
    void SetBus(Bus bus, int32_t value);
    // '0', '1', 'z' while the bus floats, none before the starting values.
    static char BitLevel(int32_t value, unsigned bit);
    void SetRail(unsigned volts);
    void Stamp();
    void Put(char c) { piece[length++] = c; }
    void PutText(const char* text);
    void PutNumber(uint64_t value);
    void Emit();

    uint32_t base;
    uint64_t accessNs;
    const SocketPinLevels& pins;
    VcdOutput& out;
    ParallelPorts ports{0};
    char bitIds[kBuses][kMaxWidth];
    char wires[kWires];
    int32_t buses[kBuses];
    int railVolts = -1; // -1 before the starting value or while not known
    bool strobeOpen = false;
    Wire strobe = kWriteDip;
    uint64_t strobeStart = 0;
    uint64_t time = 0;
    uint64_t stamped = 0;
    bool ended = false;
    std::string notes;
    size_t length = 0;
    char piece[kPieceMax];
};
