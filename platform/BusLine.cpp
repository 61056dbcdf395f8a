#include "platform/BusLine.h"

namespace {

// Appends `number` in base `radix` with at least `digits` digits, padded
// with `pad`.
char* PutNumber(char* at, uint64_t number, unsigned radix, int digits, char pad)
{
    char reversed[24];
    int count = 0;
    do {
        reversed[count++] = "0123456789abcdef"[number % radix];
        number /= radix;
    } while (number != 0);
    for (int i = count; i < digits; ++i)
        *at++ = pad;
    while (count > 0)
        *at++ = reversed[--count];
    return at;
}

char* PutText(char* at, const char* text)
{
    while (*text)
        *at++ = *text++;
    return at;
}

} // namespace

size_t FormatBusLine(char* line, BusEvent event, uint64_t atNs, uint16_t port, unsigned value)
{
    // The time as "%10.3f" of microseconds: whole part padded to six
    // characters, then the three decimals.
    char* at = PutNumber(line, atNs / 1000, 10, 6, ' ');
    *at++ = '.';
    at = PutNumber(at, atNs % 1000, 10, 3, '0');
    switch (event) {
    case BusEvent::Out:
    case BusEvent::In:
        at = PutText(at, event == BusEvent::Out ? " out " : " in  ");
        at = PutNumber(at, port, 16, 3, '0');
        *at++ = ' ';
        at = PutNumber(at, value & 0xFFu, 16, 2, '0');
        break;
    case BusEvent::InterruptsOff:
        at = PutText(at, " cli");
        break;
    case BusEvent::InterruptsOn:
        at = PutText(at, " sti");
        break;
    case BusEvent::Sleep:
        at = PutText(at, " sleep ");
        at = PutNumber(at, value, 10, 1, '0');
        break;
    }
    *at++ = '\n';
    return static_cast<size_t>(at - line);
}
