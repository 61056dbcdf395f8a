#include "cli/Flash3Args.h"
#include "tests/support/CommandLine.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

namespace {

const char kUsageLine[] =
    "brenner [-rc Dateiname] [-h|help] [-debug [0...5]] [-version] [-p|port portnr] [-s|socket socket_id] "
    "[-hardware RevD|RevE|RevF] [-f_read filename] [-f_write filename] [-f_id] [-f_erase] "
    "[-f_verify filename] [-f_idlist] [-adr ROM-Adresse] [-len Anzahl] [-e_hardid] [-e_idlist] "
    "[-e_read filename] [-e_size 1|2|4|8|16|32|64|128|256|512|1024] [-f_update filename]";

const char kOptionLines[] = R"(-rc Dateiname            Konfigurationsdatei
-h|help                  diese Hilfeseite
-debug [0...5]           Debug-Modus; 5: alle Debug-Meldungen einschalten
-version                 Versionsinformation
-p|port portnr           Nummer des IDE-Ports (0,1,2 oder 3)
-s|socket socket_id      Chip benutzt DIP32- oder PLCC32-Fassung
-hardware RevD|RevE|RevF Flasher Hardware (RevD, RevE, RevF)
-f_read filename         Inhalt des Flash-ROM's abspeichern als 'filename'
-f_write filename        schreibe 'filename' -> Flash-ROM
-f_id                    automatische Erkennung & ROM-Daten ausgeben
-f_erase                 löscht das Flash-ROM (setzt alle Bytes auf 0xff
-f_verify filename       Inhalt des Flash-ROM's vergleichen mit 'filename'
-f_idlist                zeigt eine Liste der programmierbaren Flash-ROM's
-adr ROM-Adresse         Anfangsadresse, ab der gelesen/geschrieben werden soll
-len Anzahl              Länge des zu lesenden/schreibenden Blockes
-e_hardid                Hardwarerkennung der ID über A9==12V
-e_idlist                zeigt eine Liste der erkannten Flash/EpromROM's
-e_read filename         Inhalt des EPROM's abspeichern als 'filename'
-e_size 1|2|4|8|16|32|64|Größe des auszulesenden EPROM's in KByte
-f_update filename       aktualisiert das Flash-ROM mit 'filename': löscht nur, was sich ändert
)";

const char kGroupMessage[] = "Wenigstens eine der Optionen müssen angegeben werden: "
                             "f_read f_id f_write f_erase f_verify f_idlist e_hardid e_idlist e_read f_update";

// Runs in a directory of its own so that no stray brenner.rc takes part.
class Flash3ArgsTest : public ::testing::Test {
protected:
    TempFolder scratch{TempFolder::AsCurrentDirectory};
};

} // namespace

TEST_F(Flash3ArgsTest, HelpPageAndUsageLine)
{
    CommandLine line({"brenner"});
    Flash3Args arguments(line.argc(), line.argv(), line.envp());
    EXPECT_EQ(arguments.UsageLine(), kUsageLine);
    ::testing::internal::CaptureStdout();
    arguments.PrintHelp();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              std::string("Flash-Eprommer am IDE-Port 2.06d2\n") + kUsageLine + "\n\n\nParameter:\n\n" + kOptionLines);
}

TEST_F(Flash3ArgsTest, RuleOutcomes)
{
    struct Case {
        std::initializer_list<std::string> arguments;
        int code;
        std::string message;
    };
    const Case cases[] = {
        {{"brenner"}, 2, kGroupMessage},
        {{"brenner", "-port", "1", "-socket", "DIP32", "-hardware", "RevE"}, 2, kGroupMessage},
        {{"brenner", "-f_idlist"}, 0, ""},
        {{"brenner", "-f_id"}, 0, ""},
        {{"brenner", "-e_idlist"}, 0, ""},
        {{"brenner", "-f_write", "image.bin", "-hardware", "RevE", "-p", "1", "-s", "DIP32"}, 0, ""},
        {{"brenner", "-f_read", "a.bin"}, 5, "Option: f_read erfordert auch Option: hardware"},
        {{"brenner", "-f_id", "-f_read", "a.bin"}, 5, "Option: f_read erfordert auch Option: hardware"},
        {{"brenner", "-f_id", "-f_read", "a.bin", "-hardware", "RevE"},
         6,
         "Option: f_read kann nicht verwendet werden mit Option: f_id"},
        {{"brenner", "-e_idlist", "-f_erase", "-hardware", "RevD"},
         6,
         "Option: f_erase kann nicht verwendet werden mit Option: e_idlist"},
        {{"brenner", "-e_idlist", "-e_hardid", "-hardware", "RevD"},
         6,
         "Option: e_hardid kann nicht verwendet werden mit Option: e_idlist"},
        {{"brenner", "-e_read", "e.bin"}, 5, "Option: e_read erfordert auch Option: e_size"},
        {{"brenner", "-e_read", "e.bin", "-e_size", "64"}, 5, "Option: e_read erfordert auch Option: hardware"},
        {{"brenner", "-e_read", "e.bin", "-e_size", "64", "-hardware", "RevF"}, 0, ""},
        {{"brenner", "-e_hardid"}, 5, "Option: e_hardid erfordert auch Option: hardware"},
        {{"brenner", "-quiet", "-f_id"}, 3, "Unbekannte Option: -quiet"},
    };
    for (const Case& c : cases) {
        CommandLine line(c.arguments);
        Flash3Args arguments(line.argc(), line.argv(), line.envp());
        EXPECT_EQ(arguments.Parse(), c.code == 0) << c.message;
        EXPECT_EQ(arguments.code, c.code) << c.message;
        EXPECT_EQ(arguments.message, c.message.c_str());
    }
}

TEST_F(Flash3ArgsTest, EveryActionExcludesTheOtherNine)
{
    CommandLine line({"brenner"});
    Flash3Args arguments(line.argc(), line.argv(), line.envp());
    const TqStringArgument* actions[] = {
        &arguments.f_read,   &arguments.f_write,  &arguments.f_id,     &arguments.f_erase, &arguments.f_verify,
        &arguments.f_idlist, &arguments.e_hardid, &arguments.e_idlist, &arguments.e_read,  &arguments.f_update};
    for (const TqStringArgument* action : actions) {
        EXPECT_EQ(action->excludesList.Count(), 9) << action->name.Text();
        EXPECT_EQ(action->oneOfList.Count(), 9) << action->name.Text();
        for (const TqStringArgument* other : actions)
            EXPECT_EQ(action->excludesList.Find(other) != nullptr, action != other);
    }
    EXPECT_EQ(arguments.port.excludesList.head, nullptr);
    EXPECT_EQ(arguments.hardware.oneOfList.head, nullptr);
}

TEST_F(Flash3ArgsTest, ValuesAsTheEntryPointReadsThem)
{
    CommandLine line({"brenner", "-f_read", "rom.bin", "-hardware", "RevE", "-p", "1", "-s", "PLCC32", "-adr", "0x8000",
                      "-len", "32768"});
    Flash3Args arguments(line.argc(), line.argv(), line.envp());
    ASSERT_TRUE(arguments.Parse());
    EXPECT_EQ(arguments.f_read.value, "rom.bin");
    EXPECT_EQ(arguments.hardware.value, "RevE");
    EXPECT_EQ(arguments.port.intValue, 1);
    EXPECT_EQ(arguments.socket.value, "PLCC32");
    EXPECT_EQ(arguments.adr.isSet, 1);
    EXPECT_EQ(arguments.adr.intValue, 0x8000);
    EXPECT_EQ(arguments.len.intValue, 0x8000);
    EXPECT_EQ(arguments.f_id.isSet, 0);
    EXPECT_EQ(arguments.e_size.isSet, 0);
}

TEST_F(Flash3ArgsTest, HardwareFromConfigurationFile)
{
    scratch.Write("brenner.rc", "# Programmer\nhardware = RevE\n");
    CommandLine line({"/usr/local/bin/brenner", "-f_read", "rom.bin"});
    Flash3Args arguments(line.argc(), line.argv(), line.envp());
    EXPECT_TRUE(arguments.Parse()) << arguments.message.Text();
    EXPECT_EQ(arguments.hardware.value, "RevE");
}

TEST_F(Flash3ArgsTest, NoActionEndsWithGroupMessageAndUsage)
{
    CommandLine line({"brenner"});
    EXPECT_EXIT(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);
            Flash3Args arguments(line.argc(), line.argv(), line.envp());
            arguments.ParseAndExit();
        },
        ::testing::ExitedWithCode(2),
        "^Wenigstens eine der Optionen .* e_idlist e_read f_update\nbrenner \\[-rc Dateiname\\].*\\[-f_update "
        "filename\\]\n$");
}
