#pragma once

#include <cstdint>
#include <cstdio>

// Console dialogues on standard input. When standard input has ended they
// print a message and end the program with status 7 instead of asking forever.

// Port menu: the IDE register base of the chosen port.
uint16_t AskPort();
// Socket menu: 0 DIP32, 1 PLCC32.
int16_t AskSocket();
// Throws away pending input and waits for the user to end a line.
void WaitForEnter();

// The same dialogues reading another stream, for scripted answers.
uint16_t AskPort(std::FILE* input);
int16_t AskSocket(std::FILE* input);
void WaitForEnter(std::FILE* input);
