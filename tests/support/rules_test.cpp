#include "support/TqArguments.h"
#include "tests/support/CommandLine.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Flags a to e, declared in that order, without the common options.
struct RuleArguments : TqArguments {
    explicit RuleArguments(CommandLine& line)
        : TqArguments(line.argc(), line.argv(), line.envp(), "Regeln", "1",
                      NoRc | NoHelp | NoQuiet | NoDebug | NoVersion)
    {
    }
    TqFlagArgument a{this, "a", "", ""};
    TqFlagArgument b{this, "b", "", ""};
    TqFlagArgument c{this, "c", "", ""};
    TqFlagArgument d{this, "d", "", ""};
    TqFlagArgument e{this, "e", "", ""};
};

std::string Names(const TqList<TqStringArgument>& list)
{
    std::string names;
    for (const TqStringArgument* option : list)
        names += option->name.Text();
    return names;
}

} // namespace

TEST(RulesTest, LinkingClosesGroupsInStatedOrder)
{
    CommandLine line({"rules"});
    RuleArguments set(line);
    TqArguments::AtLeastOneOf(set.a, set.b);
    EXPECT_EQ(Names(set.a.oneOfList), "b");
    EXPECT_EQ(Names(set.b.oneOfList), "a");
    TqArguments::AtLeastOneOf(set.a, set.c);
    EXPECT_EQ(Names(set.a.oneOfList), "bc");
    EXPECT_EQ(Names(set.b.oneOfList), "ac");
    EXPECT_EQ(Names(set.c.oneOfList), "ba");
    TqArguments::AtLeastOneOf(set.a, set.d);
    EXPECT_EQ(Names(set.a.oneOfList), "bcd");
    EXPECT_EQ(Names(set.b.oneOfList), "acd");
    EXPECT_EQ(Names(set.c.oneOfList), "bad");
    EXPECT_EQ(Names(set.d.oneOfList), "cba");
    EXPECT_EQ(Names(set.e.oneOfList), "");
    EXPECT_EQ(Names(set.a.excludesList), "");
}

TEST(RulesTest, LinkingSkipsSelfAndRepeats)
{
    CommandLine line({"rules"});
    RuleArguments set(line);
    TqArguments::Excludes(set.a, set.a);
    TqArguments::Excludes(set.a, set.b);
    TqArguments::Excludes(set.b, set.a);
    EXPECT_EQ(Names(set.a.excludesList), "b");
    EXPECT_EQ(Names(set.b.excludesList), "a");
    TqArguments::Requires(set.a, set.b);
    TqArguments::Requires(set.a, set.b);
    EXPECT_EQ(Names(set.a.requiresList), "bb");
    EXPECT_EQ(Names(set.b.requiresList), "");
}

TEST(RulesTest, FirstViolationInDeclarationOrder)
{
    struct Case {
        std::initializer_list<std::string> arguments;
        int code;
        const char* message;
    };
    const Case cases[] = {
        {{"rules", "-d"}, 0, ""},
        {{"rules", "-e", "-d"}, 0, ""},
        {{"rules"}, 2, "Wenigstens eine der Optionen müssen angegeben werden: c d"},
        {{"rules", "-e"}, 2, "Wenigstens eine der Optionen müssen angegeben werden: c d"},
        {{"rules", "-a", "-d"}, 5, "Option: a erfordert auch Option: e"},
        {{"rules", "-a", "-b"}, 5, "Option: a erfordert auch Option: e"},
        {{"rules", "-d", "-b", "-e", "-a"}, 6, "Option: a kann nicht verwendet werden mit Option: b"},
        {{"rules", "-c", "-e", "-a"}, 6, "Option: a kann nicht verwendet werden mit Option: c"},
        {{"rules", "-c", "-b"}, 6, "Option: b kann nicht verwendet werden mit Option: c"},
    };
    for (const Case& c : cases) {
        CommandLine line(c.arguments);
        RuleArguments set(line);
        TqArguments::Requires(set.a, set.e);
        TqArguments::Excludes(set.a, set.b);
        TqArguments::Excludes(set.b, set.c);
        TqArguments::AtLeastOneOf(set.d, set.c);
        EXPECT_EQ(set.Parse(), c.code == 0) << c.message;
        EXPECT_EQ(set.code, c.code) << c.message;
        EXPECT_EQ(set.message, c.message);
    }
}

TEST(RulesTest, RuleErrorReplacesMissingMandatoryOption)
{
    CommandLine line({"rules", "-a"});
    RuleArguments set(line);
    TqStringArgument needed(&set, "needed", "", "", "wert", Mandatory, RequiredParam);
    EXPECT_FALSE(set.Parse());
    EXPECT_EQ(set.code, TqArguments::ErrMissingOption);
    EXPECT_EQ(set.message, "Option muss angegeben werden: needed");

    CommandLine line2({"rules", "-a", "-b"});
    RuleArguments conflicting(line2);
    TqStringArgument needed2(&conflicting, "needed", "", "", "wert", Mandatory, RequiredParam);
    TqArguments::Excludes(conflicting.a, conflicting.b);
    EXPECT_FALSE(conflicting.Parse());
    EXPECT_EQ(conflicting.code, TqArguments::ErrConflict);
}

TEST(HelpTest, OptionColumnIsPaddedAndCutToTwentyFiveCharacters)
{
    CommandLine line({"tool"});
    TqArguments set(line.argc(), line.argv(), line.envp(), "Werkzeug", "0.1",
                    TqArguments::NoRc | TqArguments::NoHelp | TqArguments::NoDebug);
    TqStringArgument exact(&set, "exact", "x", "genau 25", "0123456789abcdef", Mandatory, RequiredParam);
    TqStringArgument longer(&set, "longer", "", "abgeschnitten", "0123456789abcdefghijklmnopqrstuvw", Optional,
                            OptionalParam);
    TqFlagArgument percent(&set, "pct", "", "100% %s %n");
    ::testing::internal::CaptureStdout();
    set.PrintHelp();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "Werkzeug 0.1\n"
              "tool [-q|quiet] [-version] -x|exact 0123456789abcdef [-longer [0123456789abcdefghijklmnopqrstuvw]] "
              "[-pct]\n"
              "\n"
              "\n"
              "Parameter:\n"
              "\n"
              "-q|quiet                 keine Ausgaben\n"
              "-version                 Versionsinformation\n"
              "-x|exact 0123456789abcdefgenau 25\n"
              "-longer [0123456789abcdefabgeschnitten\n"
              "-pct                     100% %s %n\n");
}

TEST(HelpTest, QuietLeavesOutUsageLine)
{
    CommandLine line({"tool", "-q"});
    TqArguments set(line.argc(), line.argv(), line.envp(), "Werkzeug", "0.1",
                    TqArguments::NoRc | TqArguments::NoHelp | TqArguments::NoDebug | TqArguments::NoVersion);
    ASSERT_TRUE(set.Parse());
    ::testing::internal::CaptureStdout();
    set.PrintHelp();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Werkzeug 0.1\n"
                                                        "\n"
                                                        "Parameter:\n"
                                                        "\n"
                                                        "-q|quiet                 keine Ausgaben\n");
}
