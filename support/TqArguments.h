#pragma once

#include "support/TqArgument.h"
#include "support/TqError.h"
#include "support/TqList.h"
#include "support/TqString.h"

#include <cstdint>

// A program's command line: the declared options, the rules between them, the
// configuration file that fills options left out, and the help texts. The set
// declares the common options rc, help, quiet, debug and version itself.
class TqArguments : public TqStrError {
public:
    enum Flags : uint16_t { NoRc = 1, NoHelp = 2, NoQuiet = 4, NoDebug = 8, NoVersion = 16 };
    enum ErrorCode : uint16_t {
        ErrMissingParameter = 1,
        ErrNoneOfGroup = 2,
        ErrUnknownOption = 3,
        ErrNotAnOption = 4,
        ErrMissingOption = 5,
        ErrConflict = 6,
    };

    TqArguments(int argc, char** argv, char** envp, const char* description, const char* versionText, uint16_t flags);
    TqArguments(const TqArguments&) = delete;
    TqArguments& operator=(const TqArguments&) = delete;
    ~TqArguments();

    // Command line, then configuration file and rules; false with code and
    // message set when something is wrong.
    bool Parse();
    // Parse, then end the process on help, version or an error; on return the
    // diagnostic settings are applied.
    void ParseAndExit();

    // First declared option whose name or alias is the text, or null.
    TqStringArgument* FindOption(const char* text) const;
    // The program's file name without directory and extension, at most 8 characters.
    TqString ProgramBaseName() const;

    // Option rules.
    static void Requires(TqStringArgument& option, TqStringArgument& required);
    static void Excludes(TqStringArgument& first, TqStringArgument& second);
    static void AtLeastOneOf(TqStringArgument& first, TqStringArgument& second);
    bool CheckRules();

    // Help texts.
    TqString UsageLine() const;
    void PrintUsage() const;
    void PrintHelp() const;

    // Configuration file.
    bool ApplyConfigFile();
    TqString ConfigFileName() const;

    int argc;
    char** argv;
    char** envp;
    TqString description;
    TqString versionText;
    TqList<TqStringArgument> arguments;
    TqStringArgument* rcOption = nullptr;
    TqFlagArgument* helpOption = nullptr;
    TqFlagArgument* quietOption = nullptr;
    TqIntArgument* debugOption = nullptr;
    TqFlagArgument* versionOption = nullptr;

private:
    bool ParseCommandLine();
    bool TakeValue(TqStringArgument& option, const char* typed, int& index);
    bool GiveValue(TqStringArgument& option, const char* text);
    void NoteMissingRcFile() const;
    void ExitOnRequestOrError() const;
    void ApplyDiagnosticSettings() const;
    const char* HomeDirectory() const;
};
