#include "sim/NumberText.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

namespace sim {

bool HasHexPrefix(const std::string& text)
{
    return text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
}

bool ParseUnsigned(const std::string& text, int base, unsigned long max, unsigned long& number)
{
    const char* digits = text.c_str() + (base == 16 && HasHexPrefix(text) ? 2 : 0);
    if (!std::isxdigit(static_cast<unsigned char>(*digits)))
        return false;
    char* end = nullptr;
    errno = 0;
    number = std::strtoul(digits, &end, base);
    return *end == '\0' && errno == 0 && number <= max;
}

} // namespace sim
