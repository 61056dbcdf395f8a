#pragma once

#include <cstdlib>
#include <sanitizer/common_interface_defs.h>
#include <string>

// Stops the run when a property the code promises does not hold, so that
// libFuzzer keeps the input as a crash. The report goes where the sanitizers
// write, which stays open when the target's own stderr is closed.
inline void FuzzCheck(bool holds, const char* property)
{
    if (holds)
        return;
    __sanitizer_report_error_summary((std::string("property violated: ") + property).c_str());
    std::abort();
}
