#include "cli/RowStatusNote.h"

#include <cstdio>
#include <string>

void NoteUnconfirmedRow(const FlashInfo& info, bool lineOpen)
{
    if (info.confirmed == kAllFacts)
        return;
    std::string note = lineOpen ? "\n" : "";
    note += "Hinweis: Für den Typ " + std::string(info.name) + " bestätigt kein vorliegendes Datenblatt " +
            UnconfirmedFacts(info.confirmed) + "; diese Angaben stammen nur aus den Tabellen anderer Programme";
    if (!kTriedOnRealBoard)
        note += ", und noch kein Baustein ist auf einer echten Platine erprobt";
    note += ".\nBitte melden Sie, ob Lesen, Schreiben und Löschen gelungen sind; wie, steht in der README unter "
            "\"Reporting a chip\".\n";
    std::fflush(stdout);
    std::fputs(note.c_str(), stderr);
}
