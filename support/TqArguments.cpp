#include "support/TqArguments.h"

#include "support/ConfigFile.h"
#include "support/Diag.h"

#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

constexpr uint16_t kArgumentsErrorSource = 1;
constexpr size_t kBaseNameLength = 8;

bool IsDirectorySeparator(char c) { return c == '/' || c == '\\'; }

} // namespace

TqArguments::TqArguments(int argc, char** argv, char** envp, const char* description, const char* versionText,
                         uint16_t flags)
    : TqStrError(kArgumentsErrorSource), argc(argc), argv(argv), envp(envp), description(description),
      versionText(versionText)
{
    if (!(flags & NoRc))
        rcOption = new (std::nothrow)
            TqStringArgument(this, "rc", "", "Konfigurationsdatei", "Dateiname", Optional, RequiredParam);
    if (!(flags & NoHelp))
        helpOption = new (std::nothrow) TqFlagArgument(this, "help", "h", "diese Hilfeseite");
    if (!(flags & NoQuiet))
        quietOption = new (std::nothrow) TqFlagArgument(this, "quiet", "q", "keine Ausgaben");
    if (!(flags & NoDebug))
        debugOption = new (std::nothrow) TqIntArgument(
            this, "debug", "", "Debug-Modus; 5: alle Debug-Meldungen einschalten", "0...5", Optional, OptionalParam);
    if (!(flags & NoVersion))
        versionOption = new (std::nothrow) TqFlagArgument(this, "version", "", "Versionsinformation");
}

TqArguments::~TqArguments()
{
    delete rcOption;
    delete helpOption;
    delete quietOption;
    delete debugOption;
    delete versionOption;
    arguments.Clear();
}

bool TqArguments::Parse()
{
    if (!ParseCommandLine())
        return false;
    NoteMissingRcFile();
    ApplyConfigFile();
    CheckRules();
    return code == 0;
}

bool TqArguments::ParseCommandLine()
{
    for (int index = 1; index < argc;) {
        const char* typed = argv[index];
        if (typed[0] != '-' || typed[1] == '\0') {
            SetError(ErrNotAnOption, TqString("Keine gültige Option: ") + typed);
            return false;
        }
        TqStringArgument* option = FindOption(typed + 1);
        if (!option) {
            SetError(ErrUnknownOption, TqString("Unbekannte Option: ") + typed);
            return false;
        }
        ++index;
        if (!TakeValue(*option, typed, index))
            return false;
    }
    return true;
}

// Hands the option its value from the command line and moves the index past it.
bool TqArguments::TakeValue(TqStringArgument& option, const char* typed, int& index)
{
    if (option.paramKind == NoParam) {
        option.SetValue("YES");
        return true;
    }
    if (index >= argc) {
        if (option.paramKind == RequiredParam) {
            SetError(ErrMissingParameter, TqString("Parameter fehlt für Option : ") + typed);
            return false;
        }
        // A value left out is no value to check: a number then reads 0.
        option.SetValue("");
        return true;
    }
    const char* next = argv[index++];
    // A value that looks like an option is taken all the same, with a warning.
    if (next[0] == '-') {
        TqString warning = (TqString("-") + option.name.Text() + " hat als Parameter: ") + next;
        std::fflush(stdout);
        std::fprintf(stderr, "w %s\n", warning.Text());
    }
    return GiveValue(option, next);
}

// Sets the value; one the option cannot take (a number with anything left
// over) counts like a missing parameter.
bool TqArguments::GiveValue(TqStringArgument& option, const char* text)
{
    option.SetValue(text);
    if (option.ValueAccepted())
        return true;
    SetError(ErrMissingParameter, ((TqString("Ungültige Zahl für Option -") + option.name.Text()) + ": ") + text);
    return false;
}

void TqArguments::NoteMissingRcFile() const
{
    if (!rcOption || !rcOption->isSet || FileExists(rcOption->value.Text()))
        return;
    TqString notice = TqString("Option -rc gesetzt, Datei nicht geöffnet werden: ") + rcOption->value.Text();
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", notice.Text());
}

void TqArguments::ParseAndExit()
{
    Parse();
    ExitOnRequestOrError();
    ApplyDiagnosticSettings();
}

void TqArguments::ExitOnRequestOrError() const
{
    if (helpOption && helpOption->isSet) {
        PrintHelp();
        std::exit(0);
    }
    if (versionOption && versionOption->isSet) {
        std::printf("%s\n", versionText.Text());
        std::exit(0);
    }
    if (code != 0) {
        std::printf("%s\n", message.Text());
        PrintUsage();
        std::exit(code);
    }
}

void TqArguments::ApplyDiagnosticSettings() const
{
    if (debugOption && debugOption->isSet)
        debugLevel = static_cast<int16_t>(static_cast<uint16_t>(debugOption->intValue) + 1);
    if (quietOption && quietOption->isSet)
        quietFlag = true;
}

TqStringArgument* TqArguments::FindOption(const char* text) const
{
    for (TqStringArgument* option : arguments)
        if (option->Matches(text))
            return option;
    return nullptr;
}

TqString TqArguments::ProgramBaseName() const
{
    if (argc < 1 || !argv || !argv[0])
        return TqString();
    const char* start = argv[0];
    for (const char* c = start; *c; ++c)
        if (IsDirectorySeparator(*c))
            start = c + 1;
    size_t count = 0;
    while (count < kBaseNameLength && start[count] && start[count] != '.')
        ++count;
    return TqString(start, count);
}
