#include "support/TqString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(TqStringTest, DefaultHasTerminatorOnly)
{
    TqString empty;
    EXPECT_EQ(empty.length, 0);
    ASSERT_NE(empty.text, nullptr);
    EXPECT_EQ(empty.text[0], '\0');
}

TEST(TqStringTest, CountTakesExactlyThatManyCharacters)
{
    std::string source(40, 'x');
    TqString cut(source.c_str(), 25);
    EXPECT_EQ(cut.length, 25);
    EXPECT_EQ(std::strlen(cut.text), 25u);
    EXPECT_EQ(TqString("kurz", 25), "kurz");
}

TEST(TqStringTest, CopiesOwnTheirBuffers)
{
    TqString original("Flash");
    TqString copy(original);
    TqString assigned;
    assigned = original;
    original += "-ROM";
    EXPECT_EQ(original, "Flash-ROM");
    EXPECT_EQ(copy, "Flash");
    EXPECT_EQ(assigned, "Flash");
    EXPECT_NE(copy.text, original.text);
}

TEST(TqStringTest, SelfAssignmentAndSelfAppend)
{
    TqString text("ab");
    text = text;
    EXPECT_EQ(text, "ab");
    text += text;
    EXPECT_EQ(text, "abab");
    EXPECT_EQ(text.length, 4);
}

TEST(TqStringTest, AppendingAndJoining)
{
    TqString text("Ä");
    text += "";
    EXPECT_EQ(text, "Ä");
    EXPECT_EQ(text.length, 2); // UTF-8 bytes
    text += '|';
    text += TqString("x");
    EXPECT_EQ(text, "Ä|x");
    TqString joined = text + "yz";
    EXPECT_EQ(joined, "Ä|xyz");
    EXPECT_EQ(text, "Ä|x");
}

TEST(TqStringTest, ComparisonIsExactAndCaseSensitive)
{
    TqString text("YES");
    EXPECT_TRUE(text == "YES");
    EXPECT_TRUE(text != "yes");
    EXPECT_TRUE(text != "YE");
    EXPECT_TRUE(text != "YESS");
}
