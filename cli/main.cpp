#include "cli/Backend.h"
#include "cli/Startup.h"
#include "hardware/Terminal.h"
#include "platform/ExitStatus.h"
#include "platform/StandardStreams.h"

#include <cstdio>

int main(int argc, char** argv, char** envp)
{
    OpenClosedStandardStreams();
    StartTerminalOutput();
    std::unique_ptr<Platform> backend = OpenBackend();
    UsePlatform(backend.get());
    int status = RunBrenner(argc, argv, envp);
    std::fflush(stdout);
    return backend->Finish() ? status : kStatusPlatform;
}
