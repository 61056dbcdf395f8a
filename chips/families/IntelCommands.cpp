#include "chips/families/IntelCommands.h"

void EnterIntelIdMode(const BoardAccess& board)
{
    OutTick(board.base + kPortB, 0x00);
    OutTick(board.base + kPortC, 0x00);
    OutTick(board.base + kPortA, 0x02);
    OutTick(board.DataPort(), 0x90);
}
