#pragma once

#include "RunBrenner.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

// A temporary folder with a board file; runs the program on it.
class BoardRun : public testing::Test {
protected:
    TempFolder dir;

    void Board(const std::string& text) { dir.Write("test.board", text); }

    RunResult Run(std::vector<std::string> args, const std::string& input = "") const
    {
        RunOptions options;
        options.args = std::move(args);
        options.board = dir.File("test.board");
        options.input = input;
        options.workDir = dir.path();
        options.env = {"HOME=" + dir.path()};
        return RunBrenner(options);
    }
};

inline const std::string kBanner = "Brennwerk 2.06d2\n";

// The argument list of a run on port 0 with board revision and socket given.
inline std::vector<std::string> OnBoard(std::vector<std::string> action, const std::string& socket = "DIP32",
                                        const std::string& hardware = "RevE")
{
    action.insert(action.end(), {"-port", "0", "-socket", socket, "-hardware", hardware});
    return action;
}
