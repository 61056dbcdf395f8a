#include "chips/Module.h"

FlashRegistrierer& Registrierer()
{
    static FlashRegistrierer registry;
    return registry;
}

Module::Module(const char* name) : name(name) { Registrierer().Append(this); }
