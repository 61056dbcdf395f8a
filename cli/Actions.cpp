#include "cli/Actions.h"

#include "chips/FlashModule.h"
#include "chips/JumperChecks.h"
#include "chips/Jumpers.h"
#include "cli/Flash3Args.h"
#include "cli/UpdateAction.h"
#include "support/Diag.h"

#include <cstdio>

namespace {

void ReportError(const char* error) { std::printf("Es ist ein Fehler aufgetreten: %s\n", error); }

bool ReadAction(const char* file, const BoardAccess& board, FlashModule& module, const FlashInfo& info,
                const FlashRange& range)
{
    TraceOut("f_read\n");
    if (!module.ReadyToRead(info, range.length, range.start))
        return false;
    std::printf("Rom auslesen    ->  '%s'\n", file);
    return module.ReadToFile(board, info, file, range.length, range.start);
}

bool VerifyAction(const char* file, const BoardAccess& board, FlashModule& module, const FlashInfo& info,
                  const FlashRange& range)
{
    std::printf("Rom vergleichen <-> '%s'\n", file);
    return module.VerifyWithFile(board, info, file, range.length, range.start);
}

bool WriteAction(const char* file, const BoardAccess& board, FlashModule& module, const FlashInfo& info,
                 const FlashRange& range)
{
    TraceOut("f_write\n");
    if (!module.ReadyToWrite(board, info, file, range.length, range.start))
        return false;
    if (!ShowJumpers(board, info))
        return false;
    std::printf("Rom beschreiben <-  '%s'\n", file);
    const char* error = "";
    if (!module.WriteFromFile(board, info, file, range.length, range.start, error)) {
        ReportError(error);
        return false;
    }
    return VerifyAction(file, board, module, info, range);
}

bool EraseAction(const BoardAccess& board, FlashModule& module, const FlashInfo& info, const FlashRange& range)
{
    TraceOut("f_erase\n");
    if (range.named) {
        std::fflush(stdout);
        std::fputs("Hinweis: -f_erase löscht immer den ganzen Chip; -adr und -len gelten hier nicht.\n", stderr);
    }
    std::fputs("Chip wird gelöscht...\n", stdout);
    if (!ShowJumpers(board, info))
        return false;
    const char* error = "";
    if (module.EraseAndCheck(board, info, error))
        return true;
    ReportError(error);
    return false;
}

} // namespace

bool RunFlashAction(const Flash3Args& args, const BoardAccess& board, FlashModule& module, const FlashInfo& info,
                    const FlashRange& range)
{
    if (!SignatureSetUpOff(board, module, info))
        return false;
    if (args.f_read.isSet)
        return ReadAction(args.f_read.value.Text(), board, module, info, range);
    if (args.f_write.isSet)
        return WriteAction(args.f_write.value.Text(), board, module, info, range);
    if (args.f_erase.isSet)
        return EraseAction(board, module, info, range);
    if (args.f_update.isSet)
        return UpdateAction(args.f_update.value.Text(), board, module, info, range);
    TraceOut("f_verify\n");
    if (!module.ReadyToVerify(info, args.f_verify.value.Text(), range.length, range.start))
        return false;
    return VerifyAction(args.f_verify.value.Text(), board, module, info, range);
}
