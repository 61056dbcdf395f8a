#pragma once

#include "sim/VirtualBoard.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

// Builds boards from board-file text, in a fresh folder of its own, and makes
// the board the current platform.
class BoardFixture : public ::testing::Test {
protected:
    void TearDown() override
    {
        board.reset();
        UsePlatform(nullptr);
    }

    std::unique_ptr<sim::VirtualBoard> Make(const std::string& text, std::string& error)
    {
        sim::BoardConfig config;
        if (!sim::ParseBoardText(text, "test.board", folder.path(), config, error))
            return nullptr;
        return sim::VirtualBoard::Create(config, error);
    }
    // The board of text, as the current platform; fails the test if it cannot be built.
    sim::VirtualBoard& Use(const std::string& text)
    {
        std::string error;
        board = Make(text, error);
        EXPECT_TRUE(board) << error;
        UsePlatform(board.get());
        return *board;
    }

    std::string Path(const std::string& name) const { return folder.File(name); }
    void WriteFile(const std::string& name, const std::string& bytes) const { folder.Write(name, bytes); }
    std::string ReadFile(const std::string& name) const { return folder.Read(name); }
    bool Exists(const std::string& name) const { return std::ifstream(Path(name)).good(); }

    TempFolder folder;
    std::unique_ptr<sim::VirtualBoard> board;
};
