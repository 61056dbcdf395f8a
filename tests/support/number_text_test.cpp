#include "support/NumberText.h"

#include <gtest/gtest.h>

// Every number a user writes goes through one reader: the forms it takes and
// the ones it refuses, in both of its forms.
TEST(ReadNumber, TakesDigitsInTheirFormAndNothingElse)
{
    struct Case {
        const char* text;
        NumberForm form;
        uint32_t max;
        bool accepted;
        uint32_t expected;
    };
    const NumberForm dec = NumberForm::DecimalOr0x;
    const NumberForm hex = NumberForm::Hexadecimal;
    const NumberForm digits = NumberForm::Decimal;
    const Case cases[] = {
        {"32768", dec, UINT32_MAX, true, 32768},
        {"010", dec, UINT32_MAX, true, 10}, // not octal
        {"0x1e000", dec, UINT32_MAX, true, 0x1E000},
        {"0XFF", dec, UINT32_MAX, true, 0xFF},
        {"4294967295", dec, UINT32_MAX, true, UINT32_MAX},
        {"0xffffffff", dec, UINT32_MAX, true, UINT32_MAX},
        {"1f4", hex, 0xFFFF, true, 0x1F4},
        {"0x1f4", hex, 0xFFFF, true, 0x1F4},
        {"010", digits, UINT32_MAX, true, 10},
        {"3", dec, 3, true, 3},
        {"4", dec, 3, false, 0},
        {"10000", hex, 0xFFFF, false, 0},
        {"4294967296", dec, UINT32_MAX, false, 0},
        {"99999999999999999999999", dec, UINT32_MAX, false, 0},
        {"0x0x10", dec, UINT32_MAX, false, 0},
        {"0x0x10", hex, UINT32_MAX, false, 0},
        {"1f4", dec, UINT32_MAX, false, 0},
        {"0x10", digits, UINT32_MAX, false, 0},
        {"0x", dec, UINT32_MAX, false, 0},
        {"0xg", hex, UINT32_MAX, false, 0},
        {"", dec, UINT32_MAX, false, 0},
        {"", hex, UINT32_MAX, false, 0},
        {"+7", dec, UINT32_MAX, false, 0},
        {"-1", dec, UINT32_MAX, false, 0},
        {"-0", hex, UINT32_MAX, false, 0},
        {" 12", dec, UINT32_MAX, false, 0},
        {"12 ", dec, UINT32_MAX, false, 0},
        {"128k", dec, UINT32_MAX, false, 0},
        {"x", dec, UINT32_MAX, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" form " << static_cast<int>(c.form));
        uint32_t number = 12345;
        EXPECT_EQ(ReadNumber(c.text, c.max, number, c.form), c.accepted);
        EXPECT_EQ(number, c.accepted ? c.expected : 12345u);
    }
}
