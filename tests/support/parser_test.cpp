#include "support/Diag.h"
#include "support/TqArguments.h"
#include "tests/support/CommandLine.h"
#include "tests/support/SampleArguments.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <unistd.h>

namespace {

struct ParseCase {
    std::initializer_list<std::string> arguments;
    int code;
    const char* message;
};

class ParserTest : public ::testing::Test {
protected:
    ~ParserTest() override
    {
        debugLevel = 0;
        quietFlag = false;
    }
};

} // namespace

TEST_F(ParserTest, CommandLineErrors)
{
    const ParseCase cases[] = {
        {{"sample"}, 0, ""},
        {{"sample", "-"}, 4, "Keine gültige Option: -"},
        {{"sample", "port"}, 4, "Keine gültige Option: port"},
        {{"sample", ""}, 4, "Keine gültige Option: "},
        {{"sample", "-HELP"}, 3, "Unbekannte Option: -HELP"},
        {{"sample", "--port", "1"}, 3, "Unbekannte Option: --port"},
        {{"sample", "-rc"}, 1, "Parameter fehlt für Option : -rc"},
        {{"sample", "-v", "-p"}, 1, "Parameter fehlt für Option : -p"},
        {{"sample", "-debug", "-p", "1"}, 1, "Ungültige Zahl für Option -debug: -p"},
        {{"sample", "-p", "128k"}, 1, "Ungültige Zahl für Option -port: 128k"},
        {{"sample", "-p", "0x"}, 1, "Ungültige Zahl für Option -port: 0x"},
        {{"sample", "-xyz", "-help"}, 3, "Unbekannte Option: -xyz"},
        {{"sample", "-p", "1", "2"}, 4, "Keine gültige Option: 2"},
    };
    for (const ParseCase& c : cases) {
        CommandLine line(c.arguments);
        SampleArguments arguments(line);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(arguments.Parse(), c.code == 0) << c.message;
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(arguments.code, c.code) << c.message;
        EXPECT_EQ(arguments.message, c.message);
    }
}

TEST_F(ParserTest, CommonOptionsFollowFlags)
{
    CommandLine line({"sample"});
    SampleArguments all(line);
    EXPECT_EQ(all.UsageLine(),
              "sample [-rc Dateiname] [-h|help] [-q|quiet] [-debug [0...5]] [-version] [-p|port portnr] "
              "[-name [text]] [-v|verbose]");
    SampleArguments none(line, TqArguments::NoRc | TqArguments::NoHelp | TqArguments::NoQuiet | TqArguments::NoDebug |
                                   TqArguments::NoVersion);
    EXPECT_EQ(none.UsageLine(), "sample [-p|port portnr] [-name [text]] [-v|verbose]");
    EXPECT_EQ(none.rcOption, nullptr);
    EXPECT_EQ(none.versionOption, nullptr);
}

TEST_F(ParserTest, QuietLeftOutIsUnknown)
{
    CommandLine line({"sample", "-quiet"});
    SampleArguments arguments(line, TqArguments::NoQuiet);
    EXPECT_FALSE(arguments.Parse());
    EXPECT_EQ(arguments.code, TqArguments::ErrUnknownOption);
}

TEST_F(ParserTest, ValuesByParameterKind)
{
    CommandLine line({"sample", "-v", "-p", "1", "-port", "2", "-name"});
    SampleArguments arguments(line);
    ASSERT_TRUE(arguments.Parse());
    EXPECT_EQ(arguments.verbose.isSet, 1);
    EXPECT_EQ(arguments.verbose.value, "YES");
    EXPECT_EQ(arguments.port.intValue, 2); // the last occurrence wins
    EXPECT_EQ(arguments.port.value, "2");
    EXPECT_EQ(arguments.name.isSet, 1);
    EXPECT_EQ(arguments.name.value, "");
    EXPECT_EQ(arguments.helpOption->isSet, 0);
}

// A negative number is taken as the value too, and then refused as a number.
TEST_F(ParserTest, ValueThatLooksLikeOptionIsTakenWithWarning)
{
    CommandLine line({"sample", "-name", "-v", "-p", "-5"});
    SampleArguments arguments(line);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(arguments.Parse());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "w -name hat als Parameter: -v\nw -port hat als Parameter: -5\n");
    EXPECT_EQ(arguments.name.value, "-v");
    EXPECT_EQ(arguments.verbose.isSet, 0);
    EXPECT_EQ(arguments.code, TqArguments::ErrMissingParameter);
    EXPECT_EQ(arguments.message, "Ungültige Zahl für Option -port: -5");
}

TEST_F(ParserTest, WarningPrintsPercentSignsAsTyped)
{
    CommandLine line({"sample", "-name", "-%s%n"});
    SampleArguments arguments(line);
    ::testing::internal::CaptureStderr();
    arguments.Parse();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "w -name hat als Parameter: -%s%n\n");
}

TEST_F(ParserTest, IntegerReadingIsDecimalOrHexadecimalAndRefusesEverythingElse)
{
    struct Case {
        const char* text;
        int32_t expected;
        bool accepted;
    };
    const Case cases[] = {
        {"32768", 32768, true},
        {"0x8000", 0x8000, true},
        {"0X1e000", 0x1E000, true},
        {"010", 10, true}, // not octal
        {"+7", 0, false},
        {"2147483647", INT32_MAX, true},
        {"0x7fffffff", INT32_MAX, true},
        {"  \t12", 0, false},
        {"-12", 0, false},
        {"-0x10", 0, false},
        {"-0", 0, false},
        {"", 0, false},
        {"2147483648", 0, false},
        {"0xFFFFFFFF", 0, false},
        {"99999999999999999999999", 0, false},
        {"128k", 0, false},
        {"1x", 0, false},
        {"0x", 0, false},
        {"0xg", 0, false},
        {"12 ", 0, false},
        {"  \t-12abc", 0, false},
        {"-", 0, false},
        {"x1", 0, false},
    };
    CommandLine line({"sample"});
    SampleArguments arguments(line);
    for (const Case& c : cases) {
        arguments.port.SetValue(c.text);
        EXPECT_EQ(arguments.port.intValue, c.expected) << c.text;
        EXPECT_EQ(arguments.port.ValueAccepted(), c.accepted) << c.text;
        EXPECT_EQ(arguments.port.value, c.text);
    }
}

TEST_F(ParserTest, FlagIsSetByExactlyYes)
{
    CommandLine line({"sample"});
    SampleArguments arguments(line);
    arguments.verbose.SetValue("YES");
    EXPECT_EQ(arguments.verbose.isSet, 1);
    arguments.verbose.SetValue("yes");
    EXPECT_EQ(arguments.verbose.isSet, 0);
    EXPECT_EQ(arguments.verbose.value, "yes");
}

TEST_F(ParserTest, DebugLevelIsValuePlusOne)
{
    struct Case {
        std::initializer_list<std::string> arguments;
        int16_t level;
    };
    const Case cases[] = {
        {{"sample"}, 0},
        {{"sample", "-debug"}, 1},
        {{"sample", "-debug", "3"}, 4},
        {{"sample", "-debug", "65535"}, 0},
    };
    for (const Case& c : cases) {
        debugLevel = 0;
        CommandLine line(c.arguments);
        SampleArguments arguments(line);
        ::testing::internal::CaptureStderr();
        arguments.ParseAndExit();
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(debugLevel, c.level);
    }
}

TEST_F(ParserTest, QuietSetsQuietFlag)
{
    CommandLine line({"sample", "-q"});
    SampleArguments arguments(line);
    arguments.ParseAndExit();
    EXPECT_TRUE(quietFlag);
}

TEST_F(ParserTest, ProgramBaseName)
{
    struct Case {
        const char* path;
        const char* expected;
    };
    const Case cases[] = {
        {"brenner", "brenner"},
        {"/usr/local/bin/brenner", "brenner"},
        {"C:\\TOOLS\\BRENNER.EXE", "BRENNER"},
        {"./build/brenner.debug", "brenner"},
        {"verylongname", "verylong"},
        {"a.b.c", "a"},
        {"dir.d/prog", "prog"},
        {".hidden", ""},
        {"bin/", ""},
    };
    for (const Case& c : cases) {
        CommandLine line({c.path});
        SampleArguments arguments(line);
        EXPECT_EQ(arguments.ProgramBaseName(), c.expected) << c.path;
    }
}

// The child writes its standard output to standard error so the death test sees it.
#define EXPECT_PARSE_EXIT(line, status, output)                                                                        \
    EXPECT_EXIT(                                                                                                       \
        {                                                                                                              \
            dup2(STDERR_FILENO, STDOUT_FILENO);                                                                        \
            SampleArguments arguments(line);                                                                           \
            arguments.ParseAndExit();                                                                                  \
        },                                                                                                             \
        ::testing::ExitedWithCode(status), output)

TEST_F(ParserTest, HelpAndVersionWinOverLaterErrors)
{
    CommandLine helpFirst({"sample", "-help", "-xyz"});
    EXPECT_PARSE_EXIT(helpFirst, 0, "^Beispiel 1\\.0\nsample .*\n-v\\|verbose +mehr Ausgaben\n$");
    CommandLine helpAndVersion({"sample", "-h", "-version"});
    EXPECT_PARSE_EXIT(helpAndVersion, 0, "^Beispiel 1\\.0\n.*mehr Ausgaben\n$");
    CommandLine versionTwice({"sample", "-version", "-v", "-version"});
    EXPECT_PARSE_EXIT(versionTwice, 0, "^1\\.0\n$");
}

TEST_F(ParserTest, ErrorPrintsMessageAndUsageAndExitsWithCode)
{
    CommandLine unknownFirst({"sample", "-xyz", "-help"});
    EXPECT_PARSE_EXIT(unknownFirst, 3, "^Unbekannte Option: -xyz\nsample \\[-rc Dateiname\\] .* \\[-v\\|verbose\\]\n$");
    CommandLine missing({"sample", "-rc"});
    EXPECT_PARSE_EXIT(missing, 1, "^Parameter fehlt für Option : -rc\nsample .*\n$");
}
