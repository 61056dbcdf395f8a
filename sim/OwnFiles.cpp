#include "sim/OwnFiles.h"

#include "sim/FilePlace.h"

namespace sim {

namespace {

std::string SameFile(const char* first, const char* second)
{
    if (!first)
        return std::string(second) + " nennt die Boarddatei selbst";
    return std::string(first) + " und " + second + " nennen dieselbe Datei";
}

} // namespace

bool OwnFiles::Check(const BoardConfig& config, std::string& error)
{
    std::vector<Entry> named = {{config.fileName, nullptr, "Boarddatei", 0},
                                {config.dip32.image, "dip32.image", "Abbild", config.dip32.imageLine},
                                {config.plcc32.image, "plcc32.image", "Abbild", config.plcc32.imageLine},
                                {config.trace, "trace", "Trace-Datei", config.traceLine}};
    entries.clear();
    std::vector<FilePlace> places;
    for (const Entry& entry : named) {
        FilePlace place;
        std::string problem;
        if (entry.path.empty())
            continue;
        // A board made from text alone has no board file to compare with.
        if (!LocateFile(entry.path, entry.what, place, problem)) {
            if (!entry.key)
                continue;
            error = AtBoardLine(config, entry.line, problem);
            return false;
        }
        for (size_t j = 0; j < places.size(); ++j) {
            if (places[j] == place) {
                error = AtBoardLine(config, entry.line, SameFile(entries[j].key, entry.key));
                return false;
            }
        }
        entries.push_back(entry);
        places.push_back(place);
    }
    return true;
}

bool OwnFiles::Holds(const std::string& path) const
{
    FilePlace wanted;
    FilePlace place;
    std::string ignored;
    if (!LocateFile(path, "", wanted, ignored))
        return false;
    for (const Entry& entry : entries)
        if (LocateFile(entry.path, "", place, ignored) && place == wanted)
            return true;
    return false;
}

} // namespace sim
