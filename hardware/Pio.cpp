#include "hardware/Pio.h"

#include "hardware/Timing.h"
#include "platform/Platform.h"
#include "support/Diag.h"

#include <cstdio>

namespace {
constexpr uint8_t kProbePattern[] = {0x4E, 0x37, 0xF0};

// 4.2 µs from a new address to a write: the board's settling margin for the
// address lines of both sockets (the chips ask for tens of ns).
constexpr int16_t kWriteSetupTicks = TicksIn(4.2);
// 20.1 µs from a new address to a read, the port access's tick included: the
// board's margin, far above the slowest EPROM's access time of 250 ns.
constexpr int16_t kReadSetupTicks = TicksIn(20.1) - kPortTicks;
static_assert(kWriteSetupTicks == 5 && kReadSetupTicks == 23, "the bus cycles' tick counts");
} // namespace

uint16_t PortBase(long number) { return number >= 0 && number < kIdePorts ? kIdeBases[number] : 0; }

int PortNumber(uint16_t base)
{
    for (int i = 0; i < kIdePorts; ++i)
        if (kIdeBases[i] == base)
            return i;
    return 0;
}

void OutTick(uint16_t port, uint8_t value)
{
    PortOut(port, value);
    WaitTicks(kPortTicks);
}

bool ProbeBoard(uint16_t base)
{
    int number = PortNumber(base);
    WaitTicks(kPortTicks);
    uint8_t status = PortIn(base + kIdeStatus);
    if ((status & 0xF0) == 0x50) {
        std::printf("IDE-PORT%d ist bereits belegt (0x%02x). Hardware nicht gefunden.\n", number, status);
        return false;
    }
    OutTick(base + kPioControl, 0x80);
    OutTick(base + kPortA, kProbePattern[0]);
    OutTick(base + kPortB, kProbePattern[1]);
    OutTick(base + kPortC, kProbePattern[2]);
    uint8_t read[3];
    for (int i = 0; i < 3; ++i) {
        WaitTicks(kPortTicks);
        read[i] = PortIn(base + kPortA + i);
    }
    if (read[0] == kProbePattern[0] && read[1] == kProbePattern[1] && read[2] == kProbePattern[2])
        return true;
    std::printf("IDE-PORT%d ist frei. PIO-Hardware nicht gefunden.\n", number);
    std::fputs("- Kabel überprüfen\n", stdout);
    std::fputs("- Ist die Orientierung Kabels korrekt?\n", stdout);
    std::fputs("- Ist die Hardware angeschlossen?\n", stdout);
    std::printf("Fehler: %02x%02x%02x %02x%02x%02x\n", kProbePattern[0], kProbePattern[1], kProbePattern[2], read[0],
                read[1], read[2]);
    return false;
}

void InitPio(uint16_t base)
{
    OutTick(base + kPioControl, 0x80);
    OutTick(base + kPortA, 0);
    OutTick(base + kPortB, 0);
    OutTick(base + kPortC, 0);
}

void SetReadAdr(uint16_t base, int16_t, int16_t, uint32_t address)
{
    OutTick(base + kPortC, static_cast<uint8_t>(address));
    OutTick(base + kPortB, static_cast<uint8_t>(address >> 8));
    uint8_t portA = static_cast<uint8_t>((address >> 16) & 0x0F);
    OutTick(base + kPortA, portA);
    WaitTicks(kPortTicks);
    uint8_t readBack = PortIn(base + kPortA);
    if (readBack != portA && DiagEnabled(1))
        TraceOut("PIO-Error:set(PIOA) - im BIOS-PIO-MODE0 einschalten b(schreiben)=0x%02x a(gelesen)=0x%02x\n", portA,
                 readBack);
}

void WriteChipByte(uint16_t base, int16_t hardware, int16_t socket, uint32_t address, uint8_t value)
{
    SetReadAdr(base, hardware, socket, address);
    WaitTicks(kWriteSetupTicks);
    OutTick(static_cast<uint16_t>(base + kDataDip32 + socket), value);
}

uint8_t ReadChipByte(uint16_t base, int16_t hardware, int16_t socket, uint32_t address)
{
    SetReadAdr(base, hardware, socket, address);
    WaitTicks(kReadSetupTicks);
    WaitTicks(kPortTicks);
    return PortIn(static_cast<uint16_t>(base + kDataDip32 + socket));
}

void WriteCommandCycle(const BoardAccess& board, uint16_t address, uint8_t value)
{
    OutTick(board.base + kPortB, static_cast<uint8_t>(address >> 8));
    OutTick(board.base + kPortC, static_cast<uint8_t>(address));
    OutTick(board.DataPort(), value);
}
