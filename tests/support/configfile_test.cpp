#include "support/ConfigFile.h"
#include "support/Diag.h"
#include "support/TqArguments.h"
#include "tests/support/CommandLine.h"
#include "tests/support/SampleArguments.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ConfigFileTest : public ::testing::Test {
protected:
    ~ConfigFileTest() override { debugLevel = 0; }

    TempFolder scratch{TempFolder::AsCurrentDirectory};
};

struct LookupCase {
    std::string contents;
    const char* expected; // null: no value
};

} // namespace

TEST_F(ConfigFileTest, LookupFindsFirstLineWithKey)
{
    const std::string longLine(kConfigBufferSize + 100, 'x');
    const LookupCase cases[] = {
        {"port = 1\n", "1"},
        {"port=1\n", "1"},
        {"  \tport\t=\t6\r\n", "6"},
        {"port = 7", "7"},
        {"port 1 = 2\n", "2"},
        {"port = 1 2\n", "1"},
        {"port = 1\nport = 2\n", "1"},
        {"port: 1\nport = 3\n", nullptr},
        {"port =   \nport = 4\n", nullptr},
        {"portnr = 1\nPORT = 1\nxport = 1\n_port = 1\n", nullptr},
        {"#port = 1\n;port = 1\n1port = 1\n-port = 1\n\nport = 5\n", "5"},
        {"port_x = 1\nport = 8\n", "8"},
        // Lines longer than the buffer: the rest of the line is skipped.
        {longLine + "\nport = 9\n", "9"},
        {"#" + std::string(kConfigBufferSize, ' ') + "port = 1\nport = 2\n", "2"},
        // Only the first kConfigReadLimit bytes are read, line ends included.
        {std::string(kConfigReadLimit - 9, '\n') + "port = 3\n", "3"},
        {std::string(kConfigReadLimit - 8, '\n') + "port = 3\n", nullptr},
    };
    for (const LookupCase& c : cases) {
        std::string file = scratch.Write("lookup.rc", c.contents);
        char value[kConfigBufferSize];
        bool found = LookupConfigValue(file.c_str(), "port", value, sizeof value);
        EXPECT_EQ(found, c.expected != nullptr) << c.contents.substr(0, 40);
        if (found && c.expected) {
            EXPECT_STREQ(value, c.expected) << c.contents.substr(0, 40);
        }
    }
}

TEST_F(ConfigFileTest, LookupCutsValueToBuffer)
{
    std::string file = scratch.Write("cut.rc", "f_read=image.bin\n");
    char value[6];
    ASSERT_TRUE(LookupConfigValue(file.c_str(), "f_read", value, sizeof value));
    EXPECT_STREQ(value, "image");

    std::string huge(kConfigBufferSize - 1, 'v');
    file = scratch.Write("huge.rc", "e_read=" + huge + "\n");
    char buffer[kConfigBufferSize];
    ASSERT_TRUE(LookupConfigValue(file.c_str(), "e_read", buffer, sizeof buffer));
    EXPECT_EQ(std::string(buffer), huge.substr(0, kConfigBufferSize - 1 - 7));
}

TEST_F(ConfigFileTest, LookupInMissingFileGivesNothing)
{
    char value[16];
    EXPECT_FALSE(LookupConfigValue("missing.rc", "port", value, sizeof value));
}

TEST_F(ConfigFileTest, MatchReportsKeyEnd)
{
    const char* line = "\t port1_x= 3";
    const char* keyEnd = nullptr;
    EXPECT_FALSE(MatchConfigKey(line, "port", &keyEnd));
    ASSERT_TRUE(MatchConfigKey(line, "port1_x", &keyEnd));
    EXPECT_STREQ(keyEnd, "= 3");
    EXPECT_FALSE(MatchConfigKey("", "port", &keyEnd));
}

TEST_F(ConfigFileTest, FileNameSearch)
{
    const std::string home = scratch.File("home");
    scratch.Write("home/sample.rc", "");
    scratch.Write("empty/.keep", "");
    struct Case {
        std::initializer_list<std::string> arguments;
        std::vector<std::string> environment;
        std::string expected;
    };
    const Case cases[] = {
        {{"sample"}, {"HOME=" + home}, home + "/sample.rc"},
        {{"sample"}, {"PATH=/bin", "USER=x", "HOME=" + home}, home + "/sample.rc"},
        {{"sample"}, {"HOMEDIR=" + home}, "/etc/sample.rc"},
        {{"sample"}, {"HOME=" + scratch.File("empty")}, "/etc/sample.rc"},
        {{"sample"}, {}, "/etc/sample.rc"},
        {{"sample", "-rc", "eigene.conf"}, {"HOME=" + home}, "eigene.conf"},
    };
    for (const Case& c : cases) {
        CommandLine line(c.arguments, c.environment);
        SampleArguments arguments(line);
        testing::internal::CaptureStderr();
        arguments.Parse();
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(arguments.ConfigFileName(), c.expected.c_str());
    }

    scratch.Write("sample.rc", "");
    CommandLine local({"/opt/bin/sample.exe"}, {"HOME=" + home});
    SampleArguments arguments(local);
    EXPECT_EQ(arguments.ConfigFileName(), "sample.rc");
}

TEST_F(ConfigFileTest, FileFillsOnlyOptionsLeftOut)
{
    scratch.Write("sample.rc", "port = 1\nname = datei\nverbose = YES\ndebug = 3\n");
    CommandLine line({"sample", "-port", "2"});
    SampleArguments arguments(line);
    arguments.ParseAndExit();
    EXPECT_EQ(arguments.port.intValue, 2);
    EXPECT_EQ(arguments.name.value, "datei");
    EXPECT_EQ(arguments.verbose.isSet, 1);
    EXPECT_EQ(debugLevel, 4);
}

TEST_F(ConfigFileTest, FlagNeedsYes)
{
    scratch.Write("sample.rc", "verbose = yes\n");
    CommandLine line({"sample"});
    SampleArguments arguments(line);
    ASSERT_TRUE(arguments.Parse());
    EXPECT_EQ(arguments.verbose.isSet, 0);
    EXPECT_EQ(arguments.verbose.value, "yes");
}

TEST_F(ConfigFileTest, RcLineRedirectsLaterOptions)
{
    scratch.Write("sample.rc", "rc = other.conf\nport = 1\nname = hier\n");
    scratch.Write("other.conf", "port = 5\n");
    CommandLine line({"sample"});
    SampleArguments arguments(line);
    ASSERT_TRUE(arguments.Parse());
    EXPECT_EQ(arguments.port.intValue, 5);
    EXPECT_EQ(arguments.name.isSet, 0);
}

TEST_F(ConfigFileTest, MissingRcFileIsNotedAndGivesNoValues)
{
    scratch.Write("sample.rc", "port = 1\n");
    CommandLine line({"sample", "-rc", "fehlt%s.rc"});
    SampleArguments arguments(line);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(arguments.Parse());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Option -rc gesetzt, Datei nicht geöffnet werden: fehlt%s.rc\n");
    EXPECT_EQ(arguments.port.isSet, 0);
}

TEST_F(ConfigFileTest, MandatoryOptionFromFileOrError)
{
    CommandLine line({"sample"});
    SampleArguments missing(line);
    TqStringArgument needed(&missing, "needed", "", "", "wert", Mandatory, RequiredParam);
    EXPECT_FALSE(missing.Parse());
    EXPECT_EQ(missing.code, TqArguments::ErrMissingOption);
    EXPECT_EQ(missing.message, "Option muss angegeben werden: needed");

    scratch.Write("sample.rc", "needed = da\n");
    SampleArguments given(line);
    TqStringArgument neededToo(&given, "needed", "", "", "wert", Mandatory, RequiredParam);
    EXPECT_TRUE(given.Parse());
    EXPECT_EQ(neededToo.value, "da");
}

TEST_F(ConfigFileTest, NumbersFromTheFileAreReadAsOnTheCommandLine)
{
    struct Case {
        const char* contents;
        int code;
        int32_t port;
        const char* message;
    };
    const Case cases[] = {
        {"port = 0x1e000\n", 0, 0x1E000, ""},
        {"port = 010\n", 0, 10, ""},
        {"port = 128k\n", TqArguments::ErrMissingParameter, 0, "Ungültige Zahl für Option -port: 128k"},
    };
    for (const Case& c : cases) {
        scratch.Write("sample.rc", c.contents);
        CommandLine line({"sample"});
        SampleArguments arguments(line);
        EXPECT_EQ(arguments.Parse(), c.code == 0) << c.contents;
        EXPECT_EQ(arguments.code, c.code) << c.contents;
        EXPECT_EQ(arguments.port.intValue, c.port) << c.contents;
        EXPECT_EQ(arguments.message, c.message);
    }
}

// A folder is not a configuration file, whether found by name or given by -rc.
TEST_F(ConfigFileTest, FolderNamedLikeTheFileIsNoConfigurationFile)
{
    std::filesystem::create_directory(scratch.File("sample.rc"));
    std::filesystem::create_directory(scratch.File("conf"));
    EXPECT_FALSE(FileExists("sample.rc"));
    CommandLine line({"sample"}, {"HOME=" + scratch.path()});
    SampleArguments arguments(line);
    EXPECT_EQ(arguments.ConfigFileName(), "/etc/sample.rc");

    CommandLine given({"sample", "-rc", "conf"});
    SampleArguments withRc(given);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(withRc.Parse());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Option -rc gesetzt, Datei nicht geöffnet werden: conf\n");
}
