#include "support/NumberText.h"

namespace {

// Value of the digit in the base, or -1.
int DigitValue(char c, unsigned base)
{
    int value = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : -1;
    return value < static_cast<int>(base) ? value : -1;
}

} // namespace

bool ReadNumber(const char* text, uint32_t max, uint32_t& number, NumberForm form)
{
    unsigned base = form == NumberForm::Hexadecimal ? 16 : 10;
    if (form != NumberForm::Decimal && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text += 2;
    }
    if (DigitValue(*text, base) < 0)
        return false;
    uint64_t value = 0;
    for (int digit; (digit = DigitValue(*text, base)) >= 0; ++text) {
        value = value * base + static_cast<unsigned>(digit);
        if (value > max)
            return false;
    }
    if (*text != '\0')
        return false;
    number = static_cast<uint32_t>(value);
    return true;
}
