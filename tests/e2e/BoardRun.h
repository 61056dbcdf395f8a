#pragma once

#include "RunBrenner.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

// A temporary folder with a board file; runs the program on it.
class BoardRun : public testing::Test {
protected:
    TempFolder dir;

    void Board(const std::string& text) { dir.Write("test.board", text); }

    RunOptions Options(std::vector<std::string> args, const std::string& input = "") const
    {
        RunOptions options;
        options.args = std::move(args);
        options.board = dir.File("test.board");
        options.input = input;
        options.workDir = dir.path();
        options.env = {"HOME=" + dir.path()};
        return options;
    }

    RunResult Run(std::vector<std::string> args, const std::string& input = "") const
    {
        return RunBrenner(Options(std::move(args), input));
    }
};

// Image contents that differ from page to page and from seed to seed.
inline std::string Pattern(size_t size, unsigned seed)
{
    std::string data(size, '\0');
    for (size_t i = 0; i < size; ++i)
        data[i] = static_cast<char>((i * 131 + (i >> 9) * 7 + seed) & 0xFF);
    return data;
}

inline const std::string kBanner = "Brennwerk 2.06d2\n";

// The argument list of a run on port 0 with board revision and socket given.
inline std::vector<std::string> OnBoard(std::vector<std::string> action, const std::string& socket = "DIP32",
                                        const std::string& hardware = "RevE")
{
    action.insert(action.end(), {"-port", "0", "-socket", socket, "-hardware", hardware});
    return action;
}

// The note after identification for a type whose row no datasheet at hand
// fully confirms; facts: the unconfirmed ones as the note lists them.
inline std::string UnconfirmedRowNote(const std::string& type, const std::string& facts)
{
    return "Hinweis: Für den Typ " + type + " bestätigt kein vorliegendes Datenblatt " + facts +
           "; diese Angaben stammen nur aus den Tabellen anderer Programme, und noch kein Baustein ist auf einer "
           "echten Platine erprobt.\nBitte melden Sie, ob Lesen, Schreiben und Löschen gelungen sind; wie, steht in "
           "der README unter \"Reporting a chip\".\n";
}
