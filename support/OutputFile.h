#pragma once

#include "platform/ExitHooks.h"

#include <cstdio>
#include <string>

// An image file the program writes (-f_read, -e_read). A regular file is
// written under a temporary name in its own folder and put in place of the
// old one only when every byte has reached it; a failed or interrupted run
// (exit, or a signal the exit hooks catch) removes the temporary file and
// leaves the old one as it was. Pipes and devices are written directly.
class OutputFile : private ExitSaver {
public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    // An output that was not finished is discarded.
    ~OutputFile() override;

    // Opens the output; "Fehler beim Öffnen der Datei" with the reason and
    // the folder, and false, when it cannot be created. A file whose folder
    // takes no temporary file is written in place, with a note.
    bool Open(const char* fileName);
    std::FILE* Stream() const { return file; }
    // Closes the output and, when written is true and every byte reached the
    // file, puts it in place; otherwise "Fehler beim Schreiben der Datei"
    // (unless written is false: the caller already saw a write fail) and the
    // old file stays.
    bool Finish(bool written);

private:
    bool OpenInPlace(bool exists, int failure, const std::string& folder);
    void Discard();
    // Removes the temporary file; async-signal-safe.
    void SaveBeforeExit(bool inSignalHandler) override;

    std::FILE* file = nullptr;
    std::string name;      // as the user gave it, for messages
    std::string target;    // the regular file that is replaced
    std::string temporary; // empty: written directly
};
