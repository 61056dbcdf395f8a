#include "cli/Backend.h"
#include "cli/Startup.h"
#include "hardware/Terminal.h"
#include "platform/ExitStatus.h"
#include "platform/StandardStreams.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv, char** envp)
{
    OpenClosedStandardStreams();
    StartTerminalOutput();
    std::unique_ptr<Platform> backend = OpenBackend();
    UsePlatform(backend.get());
    int status = RunBrenner(argc, argv, envp);
    // Output that did not arrive (a full device) is a failure like any other.
    if ((std::fflush(stdout) != 0 || std::ferror(stdout)) && status == kStatusOk) {
        std::fprintf(stderr, "Fehler beim Schreiben der Ausgabe: %s\n", std::strerror(errno ? errno : EIO));
        status = kStatusFailed;
    }
    return backend->Finish() ? status : kStatusPlatform;
}
