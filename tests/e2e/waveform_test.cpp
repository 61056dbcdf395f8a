// A run recorded as a waveform and read back by the logic-analyser and
// waveform programs people use; skipped where a program is not installed.
#include "BoardRun.h"

#include "tests/sim/VcdReader.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

namespace {

bool Installed(const std::string& program)
{
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// What a shell command writes to standard output.
std::string Output(const std::string& command)
{
    std::string text;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return text;
    char chunk[4096];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0)
        text.append(chunk, got);
    pclose(pipe);
    return text;
}

struct WriteCycle {
    uint32_t address;
    unsigned data;
    bool operator==(const WriteCycle& other) const { return address == other.address && data == other.data; }
};

std::ostream& operator<<(std::ostream& out, const WriteCycle& cycle)
{
    return out << std::hex << cycle.address << ":" << cycle.data << std::dec;
}

// The write cycles of the DIP32 socket in a text trace: the address on the
// 8255's ports at each write to the socket's data register.
std::vector<WriteCycle> TextCycles(const std::string& trace)
{
    std::vector<WriteCycle> cycles;
    std::istringstream lines(trace);
    std::string line;
    uint8_t ports[3] = {0, 0, 0};
    while (std::getline(lines, line)) {
        double at;
        char kind[8];
        unsigned port, value;
        if (std::sscanf(line.c_str(), "%lf %7s %x %x", &at, kind, &port, &value) != 4 || std::string(kind) != "out")
            continue;
        if (port == 0x1F3 && value == 0x80)
            ports[0] = ports[1] = ports[2] = 0;
        else if (port >= 0x1F0 && port <= 0x1F2)
            ports[port - 0x1F0] = static_cast<uint8_t>(value);
        else if (port == 0x1F4)
            cycles.push_back({ports[2] | ports[1] << 8 | (ports[0] & 0x0Fu) << 16, value});
    }
    return cycles;
}

// The write cycles of the DIP32 socket in a waveform: address and data at
// each falling edge of WE#.
std::vector<WriteCycle> WaveCycles(const VcdFile& file)
{
    std::vector<WriteCycle> cycles;
    std::map<std::string, std::string> levels;
    auto bus = [&levels](const std::string& name, unsigned width) {
        uint32_t value = 0;
        for (unsigned bit = 0; bit < width; ++bit)
            value |= static_cast<uint32_t>(levels[name + "[" + std::to_string(bit) + "]"] == "1") << bit;
        return value;
    };
    for (size_t i = 0; i < file.changes.size();) {
        std::string strobe = levels["DIP32_WE#"];
        uint64_t time = file.changes[i].time;
        for (; i < file.changes.size() && file.changes[i].time == time; ++i)
            levels[file.changes[i].name] = file.changes[i].value;
        if (strobe == "1" && levels["DIP32_WE#"] == "0")
            cycles.push_back({bus("A", 20), bus("DIP32_D", 8)});
    }
    return cycles;
}

class Waveform : public BoardRun {
protected:
    // Writes a few bytes to an AM29F010 in the DIP32 socket, tracing to trace.
    void WriteWithTrace(const std::string& trace)
    {
        dir.Write("image.bin", std::string("\x12\x34\xA5\x5A\x00\xFF\x80\x01", 8));
        Board("port = 0\ndip32 = AM29F010\ntrace = " + trace + "\n");
        RunResult r = Run(OnBoard({"-f_write", "image.bin"}), "\n");
        ASSERT_EQ(r.status, 0) << r.out << r.err;
    }
};

TEST_F(Waveform, SigrokReadsTheWriteCyclesOfTheTextTrace)
{
    if (!Installed("sigrok-cli"))
        GTEST_SKIP() << "sigrok-cli is not installed";
    WriteWithTrace("run.trace");
    WriteWithTrace("run.vcd");
    std::vector<WriteCycle> expected = TextCycles(dir.Read("run.trace"));
    ASSERT_GE(expected.size(), 8u * 4) << "unlock, command and byte for every byte";

    // sigrok-cli writes what it read as a waveform of its own, all channels
    // (it misnames them when asked for some). Idle stretches are shortened on
    // reading; the order of the edges stays.
    std::string exported = Output("sigrok-cli -I vcd:compress=2000 -i '" + dir.File("run.vcd") + "' -O vcd");
    // sigrok-cli puts a line of its own before the file.
    exported.erase(0, exported.find('$'));
    VcdFile file;
    ASSERT_TRUE(file.Read(exported)) << file.problem << "\n" << exported.substr(0, 2000);
    EXPECT_EQ(WaveCycles(file), expected);
}

TEST_F(Waveform, GtkwaveLoadsEverySignal)
{
    if (!Installed("gtkwave") || !Installed("xvfb-run"))
        GTEST_SKIP() << "gtkwave or xvfb-run is not installed";
    WriteWithTrace("run.vcd");
    dir.Write("count.tcl", "puts \"signals [gtkwave::getNumFacs]\"\ngtkwave::/File/Quit\n");
    std::string out = Output("cd '" + dir.path() + "' && timeout 120 xvfb-run -a gtkwave -S count.tcl run.vcd 2>&1");
    EXPECT_NE(out.find("signals 69\n"), std::string::npos) << out;
}

} // namespace
