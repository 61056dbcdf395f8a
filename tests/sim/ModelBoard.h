#pragma once

#include "hardware/Pio.h"
#include "hardware/Timing.h"
#include "sim/VirtualBoard.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The virtual board at 0x1F0 that board-file text describes, as the current
// platform while it lives, with the tick counter and the 8255 set up as at
// start-up.
class ModelBoard {
public:
    explicit ModelBoard(const std::string& text)
    {
        sim::BoardConfig config;
        std::string error;
        if (sim::ParseBoardText("port = 0\n" + text, "test.board", ".", config, error))
            board = sim::VirtualBoard::Create(config, error);
        EXPECT_TRUE(board) << error;
        UsePlatform(board.get());
        StartTickCounter();
        InitPio(Access().base);
    }
    ~ModelBoard() { UsePlatform(nullptr); }
    ModelBoard(const ModelBoard&) = delete;
    ModelBoard& operator=(const ModelBoard&) = delete;

    static BoardAccess Access() { return {0x1F0, kRevE, kSocketDip32}; }
    // What the chip in the DIP32 socket holds.
    std::vector<uint8_t>& Bytes() { return board->Memory(kSocketDip32).bytes; }
    sim::VirtualBoard& Board() { return *board; }

private:
    std::unique_ptr<sim::VirtualBoard> board;
};
