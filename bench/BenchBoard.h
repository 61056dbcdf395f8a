#pragma once

// A virtual board with one part in its DIP32 socket, in use as the platform,
// and the chip the program detects on it.
#include "chips/Detection.h"
#include "chips/FlashModule.h"
#include "chips/catalogue/FlashInfo.h"
#include "hardware/Pio.h"
#include "hardware/Timing.h"
#include "sim/BoardFile.h"
#include "sim/VirtualBoard.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

inline const BoardAccess kBoard{0x1F0, kRevF, kSocketDip32};

// A virtual board with one part in the DIP32 socket, in use as the platform.
struct BenchBoard {
    std::unique_ptr<sim::VirtualBoard> board;

    explicit BenchBoard(const std::string& part)
    {
        sim::BoardConfig config;
        std::string error;
        if (!sim::ParseBoardText("port = 0\ndip32 = " + part + "\n", "bench.board", "/tmp", config, error) ||
            !(board = sim::VirtualBoard::Create(config, error))) {
            std::fprintf(stderr, "%s\n", error.c_str());
            std::abort();
        }
        UsePlatform(board.get());
        StartTickCounter();
        InitPio(kBoard.base);
    }
    ~BenchBoard() { UsePlatform(nullptr); }

    void Erase() { std::fill(board->Memory(0).bytes.begin(), board->Memory(0).bytes.end(), 0xFF); }
};

// Keeps the progress lines of the operations out of the benchmark's report.
class QuietStdout {
public:
    QuietStdout() : saved(dup(1))
    {
        std::fflush(stdout);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        close(null);
    }
    ~QuietStdout()
    {
        std::fflush(stdout);
        dup2(saved, 1);
        close(saved);
    }

private:
    int saved;
};

// The detected driver and chip type of the part on the board.
struct Chip {
    TqDList<FlashDetect> hits;
    TqDList<FlashDetect> doubtful;
    const FlashDetect* hit;

    Chip() : hit(nullptr)
    {
        DetectAll(kBoard, hits, doubtful);
        hit = hits.head ? TqList<FlashDetect>::ElementOf(hits.head) : nullptr;
        if (!hit)
            std::abort();
    }
};
