#include "hardware/OutputAllowed.h"

#include "platform/Platform.h"

#include <cstdio>

bool OutputAllowed(const char* fileName)
{
    if (!CurrentPlatform().IsOwnFile(fileName))
        return true;
    std::printf("Die Datei '%s' gehört zur virtuellen Platine (Boarddatei, Abbild oder Bus-Mitschrift) "
                "und wird nicht überschrieben\n",
                fileName);
    return false;
}
