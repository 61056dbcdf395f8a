// The waveform trace: declarations, the signals worked out from port
// accesses, strobes, notes, and a board whose trace file ends in .vcd.
#include "BoardFixture.h"
#include "VcdReader.h"

#include "hardware/Pio.h"
#include "platform/VcdTrace.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t kBase = 0x1F0;
constexpr sim::Nanos kAccess = 1000;

struct TextOutput : VcdOutput {
    void Append(const char* text, size_t length) override { written.append(text, length); }
    std::string written;
};

// A waveform of port accesses fed by the test, read back after End.
class Waveform {
public:
    explicit Waveform(const std::string& jumpers = "11113")
        : pins(sim::JumperWiring::From(jumpers)), trace(kBase, kAccess, pins, output)
    {
    }
    VcdTrace& operator->() { return trace; }
    // Mode word, then the address on ports C, B and A, one access each from at.
    sim::Nanos Address(sim::Nanos at, uint32_t address)
    {
        trace.Out(at, kBase + 3, 0x80);
        trace.Out(at + kAccess, kBase + 2, address & 0xFF);
        trace.Out(at + 2 * kAccess, kBase + 1, (address >> 8) & 0xFF);
        trace.Out(at + 3 * kAccess, kBase + 0, (address >> 16) & 0x0F);
        return at + 4 * kAccess;
    }
    const VcdFile& End(sim::Nanos at)
    {
        trace.End(at);
        EXPECT_TRUE(file.Read(output.written)) << file.problem << "\n" << output.written;
        return file;
    }

    sim::JumperPinLevels pins;
    TextOutput output;
    VcdTrace trace;
    VcdFile file;
};

std::vector<std::string> BusNames()
{
    std::vector<std::string> names;
    struct Bus {
        const char* name;
        unsigned width;
    } buses[] = {{"PA", 8}, {"PB", 8}, {"PC", 8}, {"A", 20}, {"DIP32_D", 8}, {"PLCC32_D", 8}};
    for (const Bus& bus : buses)
        for (unsigned bit = 0; bit < bus.width; ++bit)
            names.push_back(std::string(bus.name) + "[" + std::to_string(bit) + "]");
    return names;
}

TEST(VcdTrace, DeclaresEveryBusBitByBitAndStartsWithFloatingPorts)
{
    Waveform wave;
    const VcdFile& file = wave.End(0);
    EXPECT_EQ(file.timescale, "1 ns");
    std::vector<std::string> wires = BusNames();
    for (const char* name :
         {"DIP32_WE#", "DIP32_OE#", "PLCC32_WE#", "PLCC32_OE#", "pin1", "pin30", "interrupts_off", "note"})
        wires.push_back(name);
    for (const std::string& name : wires) {
        EXPECT_EQ(file.types.count(name) ? file.types.at(name) : "", "wire 1") << name;
        EXPECT_EQ(file.At(name, 0).size(), 1u) << name << " has a starting value";
    }
    EXPECT_EQ(file.types.size(), wires.size() + 1);
    EXPECT_EQ(file.types.at("rail_V"), "real 64");
    struct Start {
        const char* name;
        const char* value;
    } starts[] = {{"PA[0]", "z"},      {"PC[7]", "z"},          {"A[19]", "z"}, {"DIP32_D[0]", "z"}, {"DIP32_WE#", "1"},
                  {"PLCC32_OE#", "1"}, {"interrupts_off", "0"}, {"pin1", "z"},  {"pin30", "z"},      {"rail_V", "5"}};
    for (const Start& start : starts)
        EXPECT_EQ(file.At(start.name, 0), start.value) << start.name;
}

TEST(VcdTrace, WriteAndReadCyclesHoldTheirStrobeForOneAccess)
{
    Waveform wave;
    sim::Nanos at = wave.Address(0, 0x35555);
    wave.trace.Out(at, kBase + 4, 0xAA);
    wave.trace.In(at + 3 * kAccess, kBase + 5, 0x3C);
    wave.trace.In(at + 4 * kAccess, kBase + 5, 0xC3);
    const VcdFile& file = wave.End(at + 10 * kAccess);

    EXPECT_EQ(file.Bus("A", 20, at), 0x35555);
    EXPECT_EQ(file.Bus("PA", 8, at), 0x03);
    EXPECT_EQ(file.Bus("DIP32_D", 8, at), 0xAA);
    EXPECT_EQ(file.Bus("DIP32_D", 8, at + kAccess), -1) << "the bus floats after the cycle";
    using Edges = std::vector<std::pair<uint64_t, std::string>>;
    EXPECT_EQ(file.ChangesOf("DIP32_WE#"), (Edges{{0, "1"}, {at, "0"}, {at + kAccess, "1"}}));
    EXPECT_EQ(file.ChangesOf("PLCC32_OE#"), (Edges{{0, "1"},
                                                   {at + 3 * kAccess, "0"},
                                                   {at + 4 * kAccess - 1, "1"},
                                                   {at + 4 * kAccess, "0"},
                                                   {at + 5 * kAccess, "1"}}))
        << "back-to-back cycles keep an edge between them";
    EXPECT_EQ(file.Bus("PLCC32_D", 8, at + 3 * kAccess), 0x3C);
    EXPECT_EQ(file.Bus("PLCC32_D", 8, at + 4 * kAccess), 0xC3);
    EXPECT_EQ(file.ChangesOf("DIP32_OE#").size(), 1u);
    EXPECT_EQ(file.ChangesOf("PLCC32_WE#").size(), 1u);
}

TEST(VcdTrace, ShowsOnlyTheBoardsPortsAndOnlyChangedBits)
{
    Waveform wave;
    sim::Nanos at = wave.Address(0, 0x00001);
    size_t before = wave.output.written.size();
    wave.trace.Out(at, 0x170 + 2, 0xFF);     // another IDE block
    wave.trace.Out(at + kAccess, 0x41, 240); // the timer
    wave.trace.In(at + 2 * kAccess, kBase + 7, 0xFF);
    wave.trace.In(at + 3 * kAccess, kBase + 0, 0x00);
    wave.trace.Out(at + 4 * kAccess, kBase + 2, 0x01); // written as it was
    EXPECT_EQ(wave.output.written.size(), before) << wave.output.written.substr(before);
    wave.trace.Out(at + 5 * kAccess, kBase + 2, 0x03);
    const VcdFile& file = wave.End(at + 6 * kAccess);
    std::vector<std::string> changed;
    for (const VcdFile::Change& change : file.changes)
        if (change.time == at + 5 * kAccess)
            changed.push_back(change.name + "=" + change.value);
    EXPECT_EQ(changed, (std::vector<std::string>{"PC[1]=1", "A[1]=1"}));
}

TEST(VcdTrace, ModeWordsDriveOrReleaseThePorts)
{
    Waveform wave;
    sim::Nanos at = wave.Address(0, 0x12345);
    wave.trace.Out(at, kBase + 3, 0x05);               // bit set: no mode word
    wave.trace.Out(at + kAccess, kBase + 3, 0x9B);     // all inputs
    wave.trace.Out(at + 2 * kAccess, kBase + 3, 0x80); // outputs, cleared
    const VcdFile& file = wave.End(at + 3 * kAccess);
    EXPECT_EQ(file.Bus("A", 20, at), 0x12345);
    EXPECT_EQ(file.At("A[0]", at + kAccess), "z");
    EXPECT_EQ(file.At("PB[7]", at + kAccess), "z");
    EXPECT_EQ(file.Bus("A", 20, at + 2 * kAccess), 0);
    EXPECT_EQ(file.Bus("PA", 8, at + 2 * kAccess), 0);
}

TEST(VcdTrace, SocketPinsAndRailFollowTheJumpers)
{
    struct Case {
        const char* jumpers;
        uint32_t address;
        const char* pin1;
        const char* pin30;
        const char* rail;
    } cases[] = {
        {"11113", 0x40000, "1", "0", "5"},                                     // A18 and A17
        {"11113", 0x20000, "0", "1", "5"}, {"33313", 0x00000, "1", "1", "12"}, // both on the 12 V rail
        {"32213", 0x00000, "z", "z", "0"},                                     // rail off
        {"22113", 0x60000, "z", "z", "5"},                                     // open
    };
    for (const Case& c : cases) {
        Waveform wave(c.jumpers);
        sim::Nanos at = wave.Address(0, c.address);
        const VcdFile& file = wave.End(at);
        EXPECT_EQ(file.At("pin1", at), c.pin1) << c.jumpers << " " << c.address;
        EXPECT_EQ(file.At("pin30", at), c.pin30) << c.jumpers << " " << c.address;
        EXPECT_EQ(file.At("rail_V", at), c.rail) << c.jumpers;
    }
}

TEST(VcdTrace, InterruptsAndNotes)
{
    Waveform wave;
    wave.trace.InterruptsOff(5000);
    wave.trace.Note("Chip geloescht");
    wave.trace.InterruptsOn(9000);
    wave.trace.Note("kein $end hier\nzweite Zeile");
    const VcdFile& file = wave.End(12000);
    using Edges = std::vector<std::pair<uint64_t, std::string>>;
    EXPECT_EQ(file.ChangesOf("interrupts_off"), (Edges{{0, "0"}, {5000, "1"}, {9000, "0"}}));
    EXPECT_EQ(file.ChangesOf("note"), (Edges{{0, "0"}, {5000, "1"}, {9000, "0"}}));
    EXPECT_EQ(file.comments,
              (std::vector<std::string>{"5000 ns: Chip geloescht", "9000 ns: kein ?end hier zweite Zeile"}));
    std::string text = wave.output.written;
    EXPECT_EQ(text.find("$comment"), text.find("#12000\n") + 7) << "the notes follow the last time stamp";
}

TEST(VcdTrace, TakesNothingAfterTheEnd)
{
    Waveform wave;
    wave.trace.End(100);
    std::string ended = wave.output.written;
    wave.trace.Out(200, kBase + 3, 0x80);
    wave.trace.InterruptsOff(300);
    wave.trace.Note("zu spaet");
    wave.trace.End(400);
    EXPECT_EQ(wave.output.written, ended);
}

TEST(VcdTrace, OnlyNamesEndingInVcd)
{
    EXPECT_TRUE(VcdTrace::IsVcdName("run.vcd"));
    EXPECT_TRUE(VcdTrace::IsVcdName("/tmp/a.b/run.vcd"));
    EXPECT_FALSE(VcdTrace::IsVcdName("run.trace"));
    EXPECT_FALSE(VcdTrace::IsVcdName("vcd"));
    EXPECT_FALSE(VcdTrace::IsVcdName("run.vcd.txt"));
}

using WaveformBoard = BoardFixture;

TEST_F(WaveformBoard, TraceFileEndingInVcdGetsTheRunAsAWaveform)
{
    sim::VirtualBoard& b = Use("trace = bus.vcd\njumpers = 33313\ndip32 = AM29F040\n");
    InitPio(0x1F0);
    b.Out(0x1F2, 0x34);
    EXPECT_EQ(b.In(0x1F4), 0xFF);
    sim::Nanos end = b.Now();
    b.Finish();
    VcdFile file;
    ASSERT_TRUE(file.Read(ReadFile("bus.vcd"))) << file.problem;
    EXPECT_EQ(file.Bus("A", 20, end), 0x34);
    EXPECT_EQ(file.ChangesOf("DIP32_OE#").back(), std::make_pair(end, std::string("1")));
    EXPECT_EQ(file.At("rail_V", end), "12");
    EXPECT_EQ(file.comments,
              (std::vector<std::string>{"0 ns: DIP32: 12 V an Pin 1 und Pin 30 des 5-V-Bausteins AM29F040"}));
}

} // namespace
