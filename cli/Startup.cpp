#include "cli/Startup.h"

#include "chips/Detection.h"
#include "cli/Actions.h"
#include "cli/Flash3Args.h"
#include "cli/RowStatusNote.h"
#include "cli/Version.h"
#include "eprom/EpromReader.h"
#include "hardware/Menus.h"
#include "hardware/Pio.h"
#include "hardware/Timing.h"
#include "platform/ExitStatus.h"
#include "platform/Platform.h"
#include "support/Diag.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace {

bool ChooseBase(const Flash3Args& args, uint16_t& base)
{
    if (!args.port.isSet) {
        base = AskPort();
        return true;
    }
    base = PortBase(args.port.intValue);
    if (base != 0)
        return true;
    std::fputs("Parameter -port 0,1,2 oder 3\n", stdout);
    return false;
}

bool ChooseHardware(const Flash3Args& args, int16_t& hardware)
{
    if (!args.hardware.isSet)
        return true;
    for (int i = 0; i < 3; ++i) {
        if (std::strcmp(args.hardware.value.Text(), kRevisionNames[i]) == 0) {
            hardware = static_cast<int16_t>(kRevD + i);
            return true;
        }
    }
    std::fputs("Unbekannter Typ der Flasher-Hardware: (RevD, RevE oder RevF)\n", stdout);
    return false;
}

bool ChooseSocket(const Flash3Args& args, int16_t& socket)
{
    if (!args.socket.isSet) {
        socket = AskSocket();
        return true;
    }
    for (int16_t named : {kSocketDip32, kSocketPlcc32}) {
        if (std::strcmp(args.socket.value.Text(), SocketName(named)) == 0) {
            socket = named;
            return true;
        }
    }
    std::fputs("Parameter -socket DIP32 oder PLCC32\n", stdout);
    return false;
}

// Shows the first 16 bytes of the chip in whatever mode it is in; the bus
// cycles run at every debug level.
void BusDump(const BoardAccess& board)
{
    TraceOut("%s", "");
    for (uint8_t i = 0; i < 16; ++i) {
        PortOut(board.base + kPortC, i);
        // 2 ticks = 1.7 µs to the read: the tick after the write and the one
        // before the read that every board port access has.
        WaitTicks(kPortTicks);
        WaitTicks(kPortTicks);
        uint8_t value = PortIn(board.DataPort());
        TraceOut("\x01%02x ", value);
    }
    TraceOut("\x01\n");
    OutTick(board.base + kPortC, 0);
}

int Status(bool ok) { return ok ? kStatusOk : kStatusFailed; }

int RunFlashPath(const Flash3Args& args, const BoardAccess& board)
{
    FlashRange range{args.adr.isSet ? static_cast<uint32_t>(args.adr.intValue) : 0u,
                     args.len.isSet ? static_cast<uint32_t>(args.len.intValue) : 0u, args.adr.isSet || args.len.isSet};
    BusDump(board);
    TqDList<FlashDetect> hits;
    const FlashDetect* chosen = DetectChip(board, hits);
    if (!chosen)
        return kStatusFailed;
    if (args.f_id.isSet) {
        NoteUnconfirmedRow(chosen->info, true);
        return kStatusOk;
    }
    std::fputs("\n", stdout);
    NoteUnconfirmedRow(chosen->info, false);
    return Status(RunFlashAction(args, board, chosen->module, chosen->info, range));
}

} // namespace

int RunBrenner(int argc, char** argv, char** envp)
{
    StartTickCounter();
    std::printf("Brennwerk %s\n", kVersion);
    Flash3Args args(argc, argv, envp);
    args.ParseAndExit();

    BoardAccess board{0, kRevD, kSocketDip32};
    if (args.f_idlist.isSet) {
        PrintChipList();
        return kStatusOk;
    }
    if (!ChooseBase(args, board.base))
        return kStatusFailed;
    std::fflush(stdout);
    if (!ProbeBoard(board.base))
        return kStatusFailed;
    InitPio(board.base);
    if (!ChooseHardware(args, board.hardware) || !ChooseSocket(args, board.socket))
        return kStatusFailed;

    if (args.e_hardid.isSet)
        return Status(EpromHardId(board));
    if (args.e_idlist.isSet)
        return Status(EpromIdList());
    if (args.e_read.isSet)
        return Status(EpromRead(board, args.e_read.value.Text(), static_cast<uint16_t>(args.e_size.intValue)));
    return RunFlashPath(args, board);
}
