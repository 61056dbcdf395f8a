#include "hardware/Menus.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

// Input typed into a scripted stream, read from its start.
std::FILE* Script(const char* text)
{
    std::FILE* input = std::tmpfile();
    std::fputs(text, input);
    std::rewind(input);
    return input;
}

size_t Count(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

const char kPortMenu[] = "PORT-AUSWAHL : 0 - erster  IDE-Port\n"
                         "             : 1 - zweiter IDE-Port\n"
                         "             : 2 - dritter IDE-Port\n"
                         "             : 3 - vierter IDE-Port\n"
                         "Eingabe      : ";
const char kPortRefusal[] = "fehlerhafte Eingabe: gültige Werte sind 0,1,2 oder 3\n\n";
const char kSocketMenu[] = "CHIP-AUSWAHL : 0 - DIP32\n"
                           "             : 1 - PLCC32\n"
                           "Eingabe      : ";
const char kSocketRefusal[] = "fehlerhafte Eingabe: gültige Werte sind 0 oder 1\n\n";

struct MenuCase {
    const char* input;
    int answer;
    size_t refusals;
};

class PortMenuTest : public testing::TestWithParam<MenuCase> {};

TEST_P(PortMenuTest, AsksUntilTheAnswerIsValid)
{
    std::FILE* input = Script(GetParam().input);
    testing::internal::CaptureStdout();
    int base = AskPort(input);
    std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(base, GetParam().answer);
    EXPECT_EQ(Count(output, kPortRefusal), GetParam().refusals);
    EXPECT_EQ(Count(output, kPortMenu), GetParam().refusals + 1);
    std::fclose(input);
}

INSTANTIATE_TEST_SUITE_P(Answers, PortMenuTest,
                         testing::Values(MenuCase{"0\n", 0x1F0, 0}, MenuCase{"2\n", 0x3F0, 0},
                                         MenuCase{"3\n", 0x370, 0}, MenuCase{"   1\n", 0x170, 0},
                                         MenuCase{"x\n1\n", 0x170, 1}, MenuCase{"12\n01\n3\n", 0x370, 2},
                                         MenuCase{"7\n2\n", 0x3F0, 1},
                                         MenuCase{"1234\n2\n", 0x3F0, 1}, // the 4 is thrown away
                                         MenuCase{"\n\n 1 2\n3\n", 0x170, 0}));

class SocketMenuTest : public testing::TestWithParam<MenuCase> {};

TEST_P(SocketMenuTest, AsksUntilTheAnswerIsValid)
{
    std::FILE* input = Script(GetParam().input);
    testing::internal::CaptureStdout();
    int socket = AskSocket(input);
    std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(socket, GetParam().answer);
    EXPECT_EQ(Count(output, kSocketRefusal), GetParam().refusals);
    EXPECT_EQ(Count(output, kSocketMenu), GetParam().refusals + 1);
    std::fclose(input);
}

INSTANTIATE_TEST_SUITE_P(Answers, SocketMenuTest,
                         testing::Values(MenuCase{"1\n", 1, 0}, MenuCase{"0\n", 0, 0}, MenuCase{"x\n1\n", 1, 1},
                                         MenuCase{"2\n1\n", 1, 1}, MenuCase{"10\n1\n", 1, 1},
                                         MenuCase{"1111\n0\n", 0, 1}));

TEST(Menus, PrintTheRefusalBetweenTwoMenus)
{
    std::FILE* input = Script("2\n1\n");
    testing::internal::CaptureStdout();
    AskSocket(input);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string(kSocketMenu) + kSocketRefusal + kSocketMenu);
    std::fclose(input);
}

TEST(Menus, ScriptedAnswersComeOneLineEach)
{
    std::FILE* input = Script("1\n0\n\nrest");
    testing::internal::CaptureStdout();
    EXPECT_EQ(AskPort(input), 0x170);
    EXPECT_EQ(AskSocket(input), 0);
    WaitForEnter(input);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(std::getc(input), 'r');
    std::fclose(input);
}

TEST(WaitForEnter, WaitsForANewLineAfterAMenuAnswer)
{
    std::FILE* input = Script("1\nnext line\nrest");
    testing::internal::CaptureStdout();
    AskPort(input);
    WaitForEnter(input);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(std::getc(input), 'r');
    std::fclose(input);
}

TEST(Menus, ThrowAwayWhatWasTypedAheadOnATerminal)
{
    int keyboard = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(keyboard, 0);
    ASSERT_EQ(grantpt(keyboard), 0);
    ASSERT_EQ(unlockpt(keyboard), 0);
    std::FILE* terminal = std::fopen(ptsname(keyboard), "r");
    ASSERT_NE(terminal, nullptr);
    ASSERT_EQ(write(keyboard, "9\n", 2), 2); // typed before the menu was shown
    std::thread typist([keyboard] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_EQ(write(keyboard, "2\n", 2), 2);
    });
    testing::internal::CaptureStdout();
    EXPECT_EQ(AskPort(terminal), 0x3F0);
    EXPECT_EQ(Count(testing::internal::GetCapturedStdout(), kPortRefusal), 0u);
    typist.join();
    std::fclose(terminal);
    close(keyboard);
}

TEST(EndOfInput, EndsTheProgramWithStatus7)
{
    EXPECT_EXIT(AskPort(Script("")), testing::ExitedWithCode(7), "");
    EXPECT_EXIT(AskSocket(Script("5\n")), testing::ExitedWithCode(7), "");
    EXPECT_EXIT(WaitForEnter(Script("no line end")), testing::ExitedWithCode(7), "");
    EXPECT_EXIT(
        {
            std::FILE* input = Script("1\n");
            AskPort(input);
            WaitForEnter(input);
        },
        testing::ExitedWithCode(7), "");
}

TEST(EndOfInput, SaysWhyTheProgramEnds)
{
    // Standard output joins standard error, which the death test matches.
    EXPECT_EXIT(
        {
            dup2(2, 1);
            AskPort(Script(""));
        },
        testing::ExitedWithCode(7), "Eingabe      : Eingabe beendet - Abbruch\\.\n$");
}

} // namespace
