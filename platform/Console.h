#pragma once

#include <cstddef>
#include <cstdint>

// Console colours by PC text attribute (0x84 blinking red, 0x04 red, 0x0E
// yellow): ANSI sequences when standard output is a terminal and NO_COLOR is
// not set, nothing otherwise.
void ConsoleSetAttribute(uint8_t attribute);
// Back to the attribute the program started with.
void ConsoleRestoreAttribute();
// Writes the text to standard output as it stands.
void ConsoleWrite(const char* text);

// Whether standard output is a terminal.
bool ConsoleIsTerminal();
// Width of the terminal on standard output in columns: the terminal's own
// size, else the COLUMNS variable, else 80.
int ConsoleColumns();

// The ANSI sequence for the foreground colour and blink bit of a PC attribute.
void AnsiSequence(uint8_t attribute, char* text, std::size_t size);
