#pragma once

#include <cstdint>

// Port addresses that the PC and the programming board fix. The program
// drives them; the virtual board and the waveform trace decode the same
// addresses, as the hardware does.

// Count register of channel 1 of the PC's interval timer.
constexpr uint16_t kTimerPort = 0x41;

// Register 0 of the PC's IDE ports 0 to 3.
constexpr uint16_t kIdeBases[] = {0x1F0, 0x170, 0x3F0, 0x370};
constexpr int kIdePorts = sizeof kIdeBases / sizeof kIdeBases[0];

// Register offsets of the board on its IDE port: the 8255's ports and control
// register, the data of the chip in the DIP32 socket (the PLCC32 socket's
// follows), and the status register an IDE drive would answer at.
constexpr uint16_t kPortA = 0;
constexpr uint16_t kPortB = 1;
constexpr uint16_t kPortC = 2;
constexpr uint16_t kPioControl = 3;
constexpr uint16_t kDataDip32 = 4;
// The board's sockets by number, as the data registers follow each other.
constexpr const char* kSocketNames[] = {"DIP32", "PLCC32"};
constexpr uint16_t kIdeStatus = 7;
