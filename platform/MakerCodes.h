#pragma once

#include <cstdint>

// Maker codes of the JEDEC manufacturer list as flash chips answer them at ID
// address 0 and EPROMs in their electronic signature. The program's chip and
// EPROM tables and the virtual board's part tables all name their makers by
// these, so one code has one home. The list's first bank gives some of these
// codes to other makers; AMIC, EON and PMC hold them in the second bank, which
// the continuation code leads to.
inline constexpr uint8_t kMakerAmd = 0x01;
inline constexpr uint8_t kMakerFujitsu = 0x04;
inline constexpr uint8_t kMakerPhilips = 0x15;    // formerly Signetics
inline constexpr uint8_t kMakerEon = 0x1C;        // behind one or two continuation codes
inline constexpr uint8_t kMakerAtmelEprom = 0x1E; // what Atmel's EPROMs answer
inline constexpr uint8_t kMakerAtmel = 0x1F;
inline constexpr uint8_t kMakerSt = 0x20; // STMicroelectronics, formerly SGS-Thomson
inline constexpr uint8_t kMakerMicrochip = 0x29;
inline constexpr uint8_t kMakerCatalyst = 0x31;
inline constexpr uint8_t kMakerAmic = 0x37;
inline constexpr uint8_t kMakerMoselVitelic = 0x40;
// Continuation code: the maker's own code follows in a later bank.
inline constexpr uint8_t kMakerContinuation = 0x7F;
inline constexpr uint8_t kMakerIntel = 0x89;
inline constexpr uint8_t kMakerEfst = 0x8C;
inline constexpr uint8_t kMakerNational = 0x8F; // National Semiconductor
inline constexpr uint8_t kMakerTi = 0x97;       // Texas Instruments, on EPROMs
inline constexpr uint8_t kMakerToshiba = 0x98;
inline constexpr uint8_t kMakerPmc = 0x9D;
inline constexpr uint8_t kMakerHynix = 0xAD; // formerly Hyundai
inline constexpr uint8_t kMakerSst = 0xBF;   // Silicon Storage Technology
inline constexpr uint8_t kMakerMacronix = 0xC2;
inline constexpr uint8_t kMakerIssi = 0xD5;
inline constexpr uint8_t kMakerWinbond = 0xDA;
