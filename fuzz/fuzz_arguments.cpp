// The program's own option set fed with a command line cut from the input:
// one argument per line (NUL ends a line too), the first line is argv[0].

#include "cli/Flash3Args.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzScratch.h"
#include "support/NumberText.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr size_t kMaxArguments = 64;

std::string homeEntry;

// Splits the input into arguments; false when there are too many or when one
// past argv[0] holds a '/', which could let -rc read a file outside the
// scratch folder (a device could block the run).
bool SplitArguments(const uint8_t* data, size_t size, std::vector<std::string>& arguments)
{
    std::string current;
    for (size_t i = 0; i <= size; ++i) {
        if (i < size && data[i] != '\n' && data[i] != '\0') {
            current += static_cast<char>(data[i]);
            continue;
        }
        if (i == size && current.empty())
            break;
        if (!arguments.empty() && current.find('/') != std::string::npos)
            return false;
        arguments.push_back(current);
        current.clear();
        if (arguments.size() > kMaxArguments)
            return false;
    }
    return true;
}

int CountActions(const Flash3Args& options)
{
    const TqStringArgument* const actions[] = {&options.f_read,   &options.f_write,  &options.f_id,
                                               &options.f_erase,  &options.f_verify, &options.f_idlist,
                                               &options.e_hardid, &options.e_idlist, &options.e_read};
    int count = 0;
    for (const TqStringArgument* action : actions)
        count += action->isSet ? 1 : 0;
    return count;
}

// What a successful parse promises the rest of the program.
void CheckAccepted(const Flash3Args& options)
{
    FuzzCheck(CountActions(options) == 1, "exactly one action");
    const TqStringArgument* const needHardware[] = {&options.f_read,   &options.f_write,  &options.f_erase,
                                                    &options.f_verify, &options.e_hardid, &options.e_read};
    for (const TqStringArgument* action : needHardware)
        FuzzCheck(!action->isSet || options.hardware.isSet, "hardware given where needed");
    FuzzCheck(!options.e_read.isSet || options.e_size.isSet, "e_read comes with e_size");
}

void CheckIntValues(const Flash3Args& options)
{
    const TqIntArgument* const numbers[] = {&options.port, &options.adr, &options.len, &options.e_size};
    for (const TqIntArgument* number : numbers) {
        uint32_t value = 0;
        FuzzCheck(!number->isSet || (ReadNumber(number->value.Text(), UINT32_MAX, value) &&
                                     static_cast<uint32_t>(number->intValue) == value),
                  "every accepted number read from its value");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The help texts go nowhere; home is the empty scratch folder.
    if (!std::freopen("/dev/null", "w", stdout)) {
        std::perror("/dev/null");
        std::abort();
    }
    homeEntry = "HOME=" + FuzzScratchFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::string> arguments;
    if (!SplitArguments(data, size, arguments))
        return -1;
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    char pathEntry[] = "PATH=/usr/bin:/bin";
    char* envp[] = {pathEntry, homeEntry.data(), nullptr};

    InScratchFolder noConfigFile;
    Flash3Args options(static_cast<int>(arguments.size()), argv.data(), envp);
    bool accepted = options.Parse();
    FuzzCheck(accepted == (options.code == 0), "result matches the error code");
    FuzzCheck(accepted || options.message.length > 0, "a refusal says why");
    if (accepted) {
        CheckAccepted(options);
        CheckIntValues(options);
    }
    options.PrintHelp();
    return 0;
}
