// The command line end to end: exit statuses and the split between standard
// output and standard error, with no board attached.
#include "RunBrenner.h"
#include "chips/catalogue/Catalogue.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

const std::string kBanner = "Brennwerk 2.06d2\n";
const std::string kUsage =
    "brenner [-rc Dateiname] [-h|help] [-debug [0...5]] [-version] [-p|port portnr] [-s|socket socket_id]"
    " [-hardware RevD|RevE|RevF] [-f_read filename] [-f_write filename] [-f_id] [-f_erase]"
    " [-f_verify filename] [-f_idlist] [-adr ROM-Adresse] [-len Anzahl] [-e_hardid] [-e_idlist]"
    " [-e_read filename] [-e_size 1|2|4|8|16|32|64|128|256|512|1024] [-f_update filename]\n";

struct OptionError {
    std::vector<std::string> args;
    int status;
    std::string message;
};

RunResult RunArgs(std::vector<std::string> args)
{
    RunOptions options;
    options.args = std::move(args);
    return RunBrenner(options);
}

class OptionErrors : public testing::TestWithParam<OptionError> {};

TEST_P(OptionErrors, PrintMessageAndUsageAndEndWithTheirCode)
{
    TempFolder home;
    RunOptions options;
    options.args = GetParam().args;
    options.workDir = home.path();
    options.env = {"HOME=" + home.path()};
    RunResult r = RunBrenner(options);
    EXPECT_EQ(r.status, GetParam().status);
    EXPECT_EQ(r.out, kBanner + GetParam().message + "\n" + kUsage);
}

void PrintTo(const OptionError& error, std::ostream* os) { *os << error.message; }

INSTANTIATE_TEST_SUITE_P(
    Cli, OptionErrors,
    testing::Values(
        OptionError{{},
                    2,
                    "Wenigstens eine der Optionen müssen angegeben werden: f_read f_id f_write f_erase f_verify "
                    "f_idlist e_hardid e_idlist e_read f_update"},
        OptionError{{"-rc"}, 1, "Parameter fehlt für Option : -rc"},
        OptionError{{"-quiet"}, 3, "Unbekannte Option: -quiet"},
        OptionError{{"-xyz", "-help"}, 3, "Unbekannte Option: -xyz"}, OptionError{{"-"}, 4, "Keine gültige Option: -"},
        OptionError{{"-f_id", "image.bin"}, 4, "Keine gültige Option: image.bin"},
        OptionError{{"-f_read", "a.bin"}, 5, "Option: f_read erfordert auch Option: hardware"},
        OptionError{{"-f_id", "-f_read", "a.bin"}, 5, "Option: f_read erfordert auch Option: hardware"},
        OptionError{{"-f_id", "-f_read", "a.bin", "-hardware", "RevE"},
                    6,
                    "Option: f_read kann nicht verwendet werden mit Option: f_id"},
        OptionError{{"-e_read", "e.bin", "-hardware", "RevF"}, 5, "Option: e_read erfordert auch Option: e_size"},
        // A number with anything left over is refused, whichever option it is for.
        OptionError{{"-f_id", "-adr", "128k"}, 1, "Ungültige Zahl für Option -adr: 128k"},
        OptionError{{"-f_id", "-p", "1x"}, 1, "Ungültige Zahl für Option -port: 1x"},
        OptionError{{"-f_id", "-len", "0x"}, 1, "Ungültige Zahl für Option -len: 0x"},
        OptionError{
            {"-e_read", "e.bin", "-e_size", "64K", "-hardware", "RevF"}, 1, "Ungültige Zahl für Option -e_size: 64K"}));

TEST(Cli, HelpAndVersionEndWithStatusZero)
{
    RunResult help = RunArgs({"-h", "-xyz"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind(kBanner + "Flash-Eprommer am IDE-Port 2.06d2\n" + kUsage + "\n", 0), 0u);

    RunResult version = RunArgs({"-version", "-version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, kBanner + "2.06d2\n");
}

TEST(Cli, ValueThatLooksLikeAnOptionIsTakenWithAWarningOnStandardError)
{
    RunResult r = RunArgs({"-debug", "-p", "1"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "w -debug hat als Parameter: -p\n");
    EXPECT_EQ(r.out, kBanner + "Ungültige Zahl für Option -debug: -p\n" + kUsage);
}

TEST(Cli, ChipListNeedsNoBoardAndIgnoresThePort)
{
    RunResult r = RunArgs({"-f_idlist", "-port", "9"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("Folgende Typen werden unterstützt:\n"
                         "ID: 9489 -   128 KByte -    28F001BX-T Intel\n"),
              std::string::npos);
    EXPECT_NE(r.out.find("ID: c8da -    64 KByte -     W29EE512P Winbond\n"), std::string::npos);
    size_t rows = 0;
    for (size_t at = r.out.find("\nID: "); at != std::string::npos; at = r.out.find("\nID: ", at + 1))
        ++rows;
    EXPECT_EQ(rows, kCatalogueSize);
}

TEST(Cli, OptionsComeFromTheConfigurationFile)
{
    TempFolder dir;
    dir.Write("brenner.rc", "# Brennwerk\nhardware = RevE\nf_idlist=YES\n");
    RunOptions options;
    options.args = {"-f_read", "a.bin"};
    options.workDir = dir.path();
    options.env = {"HOME=/nonexistent"};
    RunResult r = RunBrenner(options);
    // Both values come from the file: hardware satisfies f_read, f_idlist conflicts with it.
    EXPECT_EQ(r.status, 6);
    EXPECT_EQ(r.out, kBanner + "Option: f_read kann nicht verwendet werden mit Option: f_idlist\n" + kUsage);
}

} // namespace
