#pragma once

#include <string>

namespace sim {

// 0x or 0X in front of hexadecimal digits.
bool HasHexPrefix(const std::string& text);

// Digits in base 10 or 16 (there with or without the prefix), nothing before
// or after them, no sign; false above max.
bool ParseUnsigned(const std::string& text, int base, unsigned long max, unsigned long& number);

} // namespace sim
