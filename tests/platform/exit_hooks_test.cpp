#include "platform/ExitHooks.h"

#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

namespace {

// Writes a mark to standard error when it is saved, so that a death test
// sees whether it ran.
class MarkingSaver : public ExitSaver {
public:
    explicit MarkingSaver(bool status) : status(status) {}
    void SaveBeforeExit(bool) override
    {
        ssize_t ignored = ::write(2, "saved\n", 6);
        (void)ignored;
    }
    bool ExitsWithSignalStatus() const override { return status; }

private:
    bool status;
};

TEST(ExitHooks, SignalSavesThenEndsAsTheSaversAsk)
{
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
        EXPECT_EXIT(
            {
                MarkingSaver saver(false);
                InstallExitHooks(saver);
                std::raise(signal);
            },
            testing::KilledBySignal(signal), "saved")
            << signal;
        EXPECT_EXIT(
            {
                MarkingSaver plain(false);
                MarkingSaver board(true);
                InstallExitHooks(plain);
                InstallExitHooks(board);
                std::raise(signal);
            },
            testing::ExitedWithCode(128 + signal), "saved\nsaved")
            << signal;
    }
}

// A run under nohup keeps going when the terminal closes.
TEST(ExitHooks, SignalIgnoredBeforeStaysIgnored)
{
    EXPECT_EXIT(
        {
            std::signal(SIGHUP, SIG_IGN);
            MarkingSaver saver(true);
            InstallExitHooks(saver);
            std::raise(SIGHUP);
            RemoveExitHooks(saver);
            std::_Exit(3);
        },
        testing::ExitedWithCode(3), "^$");
}

} // namespace
