#pragma once

#include "support/TqArguments.h"

// The program's options. Building the set also declares the rules that leave
// exactly one action per run and the hardware revision wherever it is needed.
class Flash3Args : public TqArguments {
public:
    Flash3Args(int argc, char** argv, char** envp);

    TqIntArgument port;
    TqStringArgument socket;
    TqStringArgument hardware;
    TqStringArgument f_read;
    TqStringArgument f_write;
    TqFlagArgument f_id;
    TqFlagArgument f_erase;
    TqStringArgument f_verify;
    TqFlagArgument f_idlist;
    TqIntArgument adr;
    TqIntArgument len;
    TqFlagArgument e_hardid;
    TqFlagArgument e_idlist;
    TqStringArgument e_read;
    TqIntArgument e_size;
    TqStringArgument f_update;

private:
    void AddRules();
};
