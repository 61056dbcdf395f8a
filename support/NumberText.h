#pragma once

#include <cstdint>

// How the user writes a number, on the command line, in the configuration
// file, board files and the menus: decimal digits, or 0x or 0X and
// hexadecimal digits, a leading 0 staying decimal. Bus scripts write numbers
// as the trace shows them: ports and values in hexadecimal without the 0x
// (which they may still carry), milliseconds in decimal digits alone. Never a
// sign, a blank or anything after the digits.
enum class NumberForm { DecimalOr0x, Hexadecimal, Decimal };

// False, number untouched, when text is not a number of that form or is above
// max.
bool ReadNumber(const char* text, uint32_t max, uint32_t& number, NumberForm form = NumberForm::DecimalOr0x);
