#pragma once

#include "sim/VirtualBoard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

// Builds boards from board-file text, in a fresh folder of its own, and makes
// the board the current platform.
class BoardFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = ::testing::TempDir() + "boardXXXXXX";
        folder = mkdtemp(&pattern[0]) ? pattern : std::string();
        ASSERT_FALSE(folder.empty());
    }
    void TearDown() override
    {
        board.reset();
        UsePlatform(nullptr);
        std::system(("rm -rf '" + folder + "'").c_str());
    }

    std::unique_ptr<sim::VirtualBoard> Make(const std::string& text, std::string& error)
    {
        sim::BoardConfig config;
        if (!sim::ParseBoardText(text, "test.board", folder, config, error))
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

    std::string Path(const std::string& name) const { return folder + "/" + name; }
    void WriteFile(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(Path(name), std::ios::binary) << bytes;
    }
    std::string ReadFile(const std::string& name) const
    {
        std::ifstream file(Path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    bool Exists(const std::string& name) const { return std::ifstream(Path(name)).good(); }

    std::string folder;
    std::unique_ptr<sim::VirtualBoard> board;
};
