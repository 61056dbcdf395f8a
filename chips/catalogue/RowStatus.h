#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The facts of a catalogue row that a datasheet at hand confirms, as a set of
// bits; a fact without its bit comes from peers' chip tables only.
using FactSet = uint8_t;
inline constexpr FactSet kCodes = 1;   // maker and device code, where ID mode gives them
inline constexpr FactSet kSize = 2;    // capacity
inline constexpr FactSet kLayout = 4;  // erase layout and its command
inline constexpr FactSet kTimings = 8; // program and erase times, status bits
inline constexpr FactSet kAllFacts = kCodes | kSize | kLayout | kTimings;
inline constexpr FactSet kNoFacts = 0; // every fact from peers' tables

// All facts confirmed except those named.
constexpr FactSet AllBut(FactSet missing) { return static_cast<FactSet>(kAllFacts & ~missing); }

// No part has run on a real board yet: every run so far was on the virtual
// board, so even a fully confirmed row is untried on hardware.
inline constexpr bool kTriedOnRealBoard = false;

// The German names of the facts outside confirmed, in the order codes, size,
// layout, timings; empty when all are confirmed.
std::vector<const char*> UnconfirmedFactNames(FactSet confirmed);

// The same as a German list with articles ("die Kennungen und die
// Löschaufteilung").
std::string UnconfirmedFacts(FactSet confirmed);
