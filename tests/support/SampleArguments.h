#pragma once

#include "support/TqArguments.h"
#include "tests/support/CommandLine.h"

#include <cstdint>

// A small argument set with one option of each kind beside the common ones.
struct SampleArguments : TqArguments {
    explicit SampleArguments(CommandLine& line, uint16_t flags = 0)
        : TqArguments(line.argc(), line.argv(), line.envp(), "Beispiel", "1.0", flags)
    {
    }

    TqIntArgument port{this, "port", "p", "Port", "portnr", Optional, RequiredParam};
    TqStringArgument name{this, "name", "", "Name", "text", Optional, OptionalParam};
    TqFlagArgument verbose{this, "verbose", "v", "mehr Ausgaben"};
};
