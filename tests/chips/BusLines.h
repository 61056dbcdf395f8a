#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Expected bus traffic on the board at 0x1F0 (chip in the DIP32 socket), in
// the text form of RecordingPlatform::Lines().
class BusLines {
public:
    BusLines& Out(uint16_t offset, uint8_t value) { return Add("out", offset, value); }
    BusLines& In(uint16_t offset, uint8_t value) { return Add("in ", offset, value); }
    BusLines& Data(uint8_t value) { return Out(4, value); }
    BusLines& Command(uint16_t address, uint8_t value)
    {
        return Out(1, static_cast<uint8_t>(address >> 8)).Out(2, static_cast<uint8_t>(address)).Data(value);
    }
    BusLines& Unlock(uint8_t command, uint16_t first = 0x5555, uint16_t second = 0x2AAA)
    {
        return Command(first, 0xAA).Command(second, 0x55).Command(first, command);
    }
    BusLines& SetAdr(uint32_t address)
    {
        uint8_t portA = static_cast<uint8_t>(address >> 16 & 0x0F);
        return Out(2, static_cast<uint8_t>(address))
            .Out(1, static_cast<uint8_t>(address >> 8))
            .Out(0, portA)
            .In(0, portA);
    }
    BusLines& ChipRead(uint32_t address, uint8_t value) { return SetAdr(address).In(4, value); }
    BusLines& ChipWrite(uint32_t address, uint8_t value) { return SetAdr(address).Data(value); }
    BusLines& Cli() { return Text("cli"); }
    BusLines& Sti() { return Text("sti"); }
    BusLines& Sleep(unsigned ms) { return Text("sleep " + std::to_string(ms)); }
    BusLines& Text(const std::string& line)
    {
        lines.push_back(line);
        return *this;
    }

    std::vector<std::string> lines;

private:
    BusLines& Add(const char* kind, uint16_t offset, uint8_t value)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%s %03x %02x", kind, 0x1F0 + offset, value);
        return Text(text);
    }
};
