#include "platform/VcdTrace.h"

#include "platform/PortMap.h"

namespace {

constexpr uint32_t kDataPlcc32 = kDataDip32 + 1;

struct BusName {
    const char* name;
    unsigned width;
};
// In the order of VcdTrace::Bus.
constexpr BusName kBusNames[] = {
    {"PA", 8}, {"PB", 8}, {"PC", 8}, {"A", 20}, {"DIP32_D", 8}, {"PLCC32_D", 8},
};
// In the order of VcdTrace::Wire.
constexpr const char* kWireNames[] = {
    "interrupts_off", "note", "pin1", "pin30", "DIP32_WE#", "DIP32_OE#", "PLCC32_WE#", "PLCC32_OE#",
};
constexpr unsigned kWireCount = sizeof kWireNames / sizeof kWireNames[0];
constexpr unsigned kRailSignal = kWireCount;

// Identifier of the n-th signal: one printable character, leaving out '#'
// and '$', which start time stamps and keywords.
char Identifier(unsigned n)
{
    char c = static_cast<char>('!' + n);
    return c < '#' ? c : static_cast<char>(c + 2);
}

// Number of the signal that is bit 0 of a bus.
unsigned FirstOfBus(unsigned bus)
{
    unsigned n = kRailSignal + 1;
    for (unsigned i = 0; i < bus; ++i)
        n += kBusNames[i].width;
    return n;
}

char LevelChar(PinLevel level)
{
    switch (level) {
    case PinLevel::Low:
        return '0';
    case PinLevel::High:
        return '1';
    case PinLevel::Open:
        return 'z';
    default:
        return 'x';
    }
}

std::string WireDeclaration(char id, const std::string& name)
{
    return std::string("$var wire 1 ") + id + ' ' + name + " $end\n";
}

} // namespace

VcdTrace::VcdTrace(uint32_t base, uint64_t accessNs, const SocketPinLevels& pins, VcdOutput& out)
    : base(base), accessNs(accessNs), pins(pins), out(out)
{
    static_assert(sizeof kBusNames / sizeof kBusNames[0] == kBuses, "a name for every bus");
    static_assert(kWireCount == kWires, "a name for every wire");
    for (unsigned bus = 0; bus < kBuses; ++bus)
        for (unsigned bit = 0; bit < kBusNames[bus].width; ++bit)
            bitIds[bus][bit] = Identifier(FirstOfBus(bus) + bit);
    Header();
    StartingValues();
}

bool VcdTrace::IsVcdName(const std::string& path)
{
    static const std::string kSuffix = ".vcd";
    return path.size() > kSuffix.size() && path.compare(path.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0;
}

void VcdTrace::Header()
{
    auto wire = [](Wire w) { return WireDeclaration(Identifier(w), kWireNames[w]); };
    auto bus = [this](Bus b) {
        std::string text;
        for (unsigned bit = kBusNames[b].width; bit-- > 0;)
            text += WireDeclaration(bitIds[b][bit], kBusNames[b].name + ("[" + std::to_string(bit) + "]"));
        return text;
    };
    auto scope = [](const char* name, const std::string& body) {
        return std::string("$scope module ") + name + " $end\n" + body + "$upscope $end\n";
    };
    std::string text = "$timescale 1 ns $end\n";
    text +=
        scope("board", wire(kInterruptsOff) + wire(kNoteMark) + scope("ppi", bus(kPortA) + bus(kPortB) + bus(kPortC)) +
                           scope("sockets", bus(kAddress) + wire(kPin1) + wire(kPin30) + "$var real 64 " +
                                                Identifier(kRailSignal) + " rail_V $end\n") +
                           scope("dip32", bus(kDataDip) + wire(kWriteDip) + wire(kReadDip)) +
                           scope("plcc32", bus(kDataPlcc) + wire(kWritePlcc) + wire(kReadPlcc)));
    text += "$enddefinitions $end\n";
    out.Append(text.data(), text.size());
}

// Everything floats until the 8255 gets its mode word; no strobe is active.
void VcdTrace::StartingValues()
{
    for (char& level : wires)
        level = '\0';
    for (int32_t& value : buses)
        value = kUnknown;
    PutText("#0\n$dumpvars\n");
    for (Wire strobeWire : {kWriteDip, kReadDip, kWritePlcc, kReadPlcc})
        SetWire(strobeWire, '1');
    SetWire(kInterruptsOff, '0');
    SetWire(kNoteMark, '0');
    ShowPorts();
    SetBus(kDataDip, kFloating);
    SetBus(kDataPlcc, kFloating);
    PutText("$end\n");
    Emit();
}

void VcdTrace::Out(uint64_t at, uint16_t port, uint8_t value)
{
    uint32_t offset = port - base;
    if (ended || offset > kDataPlcc32)
        return;
    Begin(at, at - 1);
    if (offset >= kDataDip32) {
        Cycle(offset - kDataDip32, true, value);
    } else {
        if (offset == kPioControl)
            ports.Control(value);
        else
            ports.Write(offset, value);
        ShowPorts();
    }
    Emit();
}

void VcdTrace::In(uint64_t at, uint16_t port, uint8_t value)
{
    uint32_t offset = port - base;
    if (ended || (offset != kDataDip32 && offset != kDataPlcc32))
        return;
    Begin(at, at - 1);
    Cycle(offset - kDataDip32, false, value);
    Emit();
}

void VcdTrace::Interrupts(uint64_t at, char off)
{
    if (ended)
        return;
    Begin(at);
    SetWire(kInterruptsOff, off);
    Emit();
}

void VcdTrace::Note(const std::string& text)
{
    if (ended)
        return;
    SetWire(kNoteMark, wires[kNoteMark] == '1' ? '0' : '1');
    Emit();
    notes += "$comment " + std::to_string(time) + " ns: ";
    for (char c : text)
        notes += c == '$' ? '?' : c == '\n' ? ' ' : c;
    notes += " $end\n";
}

void VcdTrace::End(uint64_t at)
{
    if (ended)
        return;
    Begin(at);
    Stamp();
    Emit();
    out.Append(notes.data(), notes.size());
    notes.clear();
    ended = true;
}

void VcdTrace::Begin(uint64_t at, uint64_t limit)
{
    if (strobeOpen) {
        uint64_t end = strobeStart + accessNs;
        if (end > limit)
            end = limit > strobeStart ? limit : at;
        time = end > time ? end : time;
        SetWire(strobe, '1');
        SetBus(strobe < kWritePlcc ? kDataDip : kDataPlcc, kFloating);
        strobeOpen = false;
    }
    time = at > time ? at : time;
}

void VcdTrace::ShowPorts()
{
    bool driving = ports.Driving();
    for (unsigned port = 0; port < 3; ++port)
        SetBus(static_cast<Bus>(kPortA + port), driving ? ports.Read(port) : kFloating);
    SetBus(kAddress, driving ? static_cast<int32_t>(ports.Address()) : kFloating);
    ShowPins();
}

void VcdTrace::ShowPins()
{
    PinLevel pin1 = PinLevel::Unknown;
    PinLevel pin30 = PinLevel::Unknown;
    pins.Pins(ports.Address(), ports.Driving(), pin1, pin30);
    SetWire(kPin1, LevelChar(pin1));
    SetWire(kPin30, LevelChar(pin30));
    unsigned volts = 0;
    if (pins.RailVolts(volts))
        SetRail(volts);
}

void VcdTrace::Cycle(unsigned socket, bool write, uint8_t value)
{
    strobe = static_cast<Wire>(kWriteDip + 2 * socket + (write ? 0 : 1));
    SetWire(strobe, '0');
    SetBus(socket == 0 ? kDataDip : kDataPlcc, value);
    strobeOpen = true;
    strobeStart = time;
}

void VcdTrace::SetWire(Wire wire, char level)
{
    if (wires[wire] == level)
        return;
    wires[wire] = level;
    Stamp();
    Put(level);
    Put(Identifier(wire));
    Put('\n');
}

void VcdTrace::SetBus(Bus bus, int32_t value)
{
    int32_t old = buses[bus];
    if (old == value)
        return;
    buses[bus] = value;
    for (unsigned bit = 0; bit < kBusNames[bus].width; ++bit) {
        char now = BitLevel(value, bit);
        if (now == BitLevel(old, bit))
            continue;
        Stamp();
        Put(now);
        Put(bitIds[bus][bit]);
        Put('\n');
    }
}

char VcdTrace::BitLevel(int32_t value, unsigned bit)
{
    if (value == kFloating)
        return 'z';
    if (value == kUnknown)
        return '\0';
    return (value >> bit) & 1 ? '1' : '0';
}

void VcdTrace::SetRail(unsigned volts)
{
    if (railVolts == static_cast<int>(volts))
        return;
    railVolts = static_cast<int>(volts);
    Stamp();
    Put('r');
    PutNumber(volts);
    Put(' ');
    Put(Identifier(kRailSignal));
    Put('\n');
}

// A time stamp before the first change at a new time.
void VcdTrace::Stamp()
{
    if (time == stamped)
        return;
    stamped = time;
    Put('#');
    PutNumber(time);
    Put('\n');
}

void VcdTrace::PutText(const char* text)
{
    while (*text)
        Put(*text++);
}

void VcdTrace::PutNumber(uint64_t value)
{
    char digits[20];
    unsigned count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count > 0)
        Put(digits[--count]);
}

void VcdTrace::Emit()
{
    if (length == 0)
        return;
    out.Append(piece, length);
    length = 0;
}
