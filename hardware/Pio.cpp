#include "hardware/Pio.h"

#include "hardware/Timing.h"
#include "platform/Platform.h"
#include "support/Diag.h"

#include <cstdio>

namespace {
constexpr uint16_t kBases[] = {0x1F0, 0x170, 0x3F0, 0x370};
constexpr uint8_t kProbePattern[] = {0x4E, 0x37, 0xF0};
} // namespace

uint16_t PortBase(long number) { return number >= 0 && number < 4 ? kBases[number] : 0; }

int PortNumber(uint16_t base)
{
    for (int i = 0; i < 4; ++i)
        if (kBases[i] == base)
            return i;
    return 0;
}

void OutTick(uint16_t port, uint8_t value)
{
    PortOut(port, value);
    WaitTicks(1);
}

uint8_t InTick(uint16_t port)
{
    uint8_t value = PortIn(port);
    WaitTicks(1);
    return value;
}

bool ProbeBoard(uint16_t base)
{
    int number = PortNumber(base);
    WaitTicks(1);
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
        WaitTicks(1);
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
    WaitTicks(1);
    uint8_t readBack = PortIn(base + kPortA);
    if (readBack != portA && DiagEnabled(1))
        TraceOut("PIO-Error:set(PIOA) - im BIOS-PIO-MODE0 einschalten b(schreiben)=0x%02x a(gelesen)=0x%02x\n", portA,
                 readBack);
}

void WriteChipByte(uint16_t base, int16_t hardware, int16_t socket, uint32_t address, uint8_t value)
{
    SetReadAdr(base, hardware, socket, address);
    // 5/1193182 s = 4.2 us for the address to settle on the socket before the
    // write cycle: the board's margin over the parts' address set-up (tAS,
    // at most 50 ns).
    WaitTicks(5);
    OutTick(static_cast<uint16_t>(base + 4 + socket), value);
}

uint8_t ReadChipByte(uint16_t base, int16_t hardware, int16_t socket, uint32_t address)
{
    SetReadAdr(base, hardware, socket, address);
    // 23 + 1 = 24/1193182 s = 20.1 us before the data is read: the board's
    // margin over the parts' address access time (tACC, a few hundred ns at
    // most, the slowest EPROMs included).
    WaitTicks(23);
    WaitTicks(1);
    return PortIn(static_cast<uint16_t>(base + 4 + socket));
}

void WriteCommandCycle(const BoardAccess& board, uint16_t address, uint8_t value)
{
    OutTick(board.base + kPortB, static_cast<uint8_t>(address >> 8));
    OutTick(board.base + kPortC, static_cast<uint8_t>(address));
    OutTick(board.DataPort(), value);
}
