#include "cli/Flash3Args.h"

#include "cli/Version.h"

Flash3Args::Flash3Args(int argc, char** argv, char** envp)
    : TqArguments(argc, argv, envp, "Flash-Eprommer am IDE-Port", kVersion, NoQuiet),
      port(this, "port", "p", "Nummer des IDE-Ports (0,1,2 oder 3)", "portnr", Optional, RequiredParam),
      socket(this, "socket", "s", "Chip benutzt DIP32- oder PLCC32-Fassung", "socket_id", Optional, RequiredParam),
      hardware(this, "hardware", "", "Flasher Hardware (RevD, RevE, RevF)", "RevD|RevE|RevF", Optional, RequiredParam),
      f_read(this, "f_read", "", "Inhalt des Flash-ROM's abspeichern als 'filename'", "filename", Optional,
             RequiredParam),
      f_write(this, "f_write", "", "schreibe 'filename' -> Flash-ROM", "filename", Optional, RequiredParam),
      f_id(this, "f_id", "", "automatische Erkennung & ROM-Daten ausgeben"),
      f_erase(this, "f_erase", "", "löscht das Flash-ROM (setzt alle Bytes auf 0xff"),
      f_verify(this, "f_verify", "", "Inhalt des Flash-ROM's vergleichen mit 'filename'", "filename", Optional,
               RequiredParam),
      f_idlist(this, "f_idlist", "", "zeigt eine Liste der programmierbaren Flash-ROM's"),
      adr(this, "adr", "", "Anfangsadresse, ab der gelesen/geschrieben werden soll", "ROM-Adresse", Optional,
          RequiredParam),
      len(this, "len", "", "Länge des zu lesenden/schreibenden Blockes", "Anzahl", Optional, RequiredParam),
      e_hardid(this, "e_hardid", "", "Hardwarerkennung der ID über A9==12V"),
      e_idlist(this, "e_idlist", "", "zeigt eine Liste der erkannten Flash/EpromROM's"),
      e_read(this, "e_read", "", "Inhalt des EPROM's abspeichern als 'filename'", "filename", Optional, RequiredParam),
      e_size(this, "e_size", "", "Größe des auszulesenden EPROM's in KByte", "1|2|4|8|16|32|64|128|256|512|1024",
             Optional, RequiredParam),
      f_update(this, "f_update", "", "aktualisiert das Flash-ROM mit 'filename': löscht nur, was sich ändert",
               "filename", Optional, RequiredParam)
{
    // The EPROM read takes its size as a 16-bit number.
    e_size.maxValue = UINT16_MAX;
    AddRules();
}

// The order of the calls decides the order of the names in the group message.
void Flash3Args::AddRules()
{
    TqStringArgument* const otherActions[] = {&f_read,   &f_write,  &f_erase, &f_verify, &f_idlist,
                                              &e_hardid, &e_idlist, &e_read,  &f_update};
    for (TqStringArgument* action : otherActions)
        Excludes(f_id, *action);
    Requires(e_read, e_size);
    for (TqStringArgument* action : otherActions)
        AtLeastOneOf(f_id, *action);
    TqStringArgument* const needHardware[] = {&f_read, &f_write, &f_erase, &f_verify, &e_hardid, &e_read, &f_update};
    for (TqStringArgument* action : needHardware)
        Requires(*action, hardware);
}
