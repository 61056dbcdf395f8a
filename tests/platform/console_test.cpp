#include "platform/Console.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(AnsiSequence, MapsForegroundColourAndBlinkOfThePcAttribute)
{
    const std::pair<uint8_t, std::string> cases[] = {
        {0x84, "\033[0;5;31m"}, {0x04, "\033[0;31m"}, {0x0E, "\033[0;93m"},
        {0x01, "\033[0;34m"},   {0x1F, "\033[0;97m"}, // background ignored
    };
    for (const auto& [attribute, sequence] : cases) {
        char text[16];
        AnsiSequence(attribute, text, sizeof text);
        EXPECT_EQ(text, sequence) << std::hex << int(attribute);
    }
}

TEST(Console, WritesPlainTextWhenOutputIsNoTerminal)
{
    testing::internal::CaptureStdout();
    ConsoleSetAttribute(0x84);
    ConsoleWrite("Achtung 12V\n");
    ConsoleRestoreAttribute();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Achtung 12V\n");
}

} // namespace
