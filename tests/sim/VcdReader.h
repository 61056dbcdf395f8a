#pragma once

#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

// A small reader of Value Change Dumps with single-bit and real variables:
// the declarations, the changes in file order and the comments.
struct VcdFile {
    struct Change {
        uint64_t time;
        std::string name;
        std::string value; // "0", "1", "z", "x", or the number of a real
    };

    std::string timescale;
    std::map<std::string, std::string> types; // name -> "wire 1", "real 64", ...
    std::vector<Change> changes;
    std::vector<std::string> comments; // those after the declarations
    std::string problem;               // why the text could not be read

    bool Read(const std::string& text)
    {
        std::istringstream in(text);
        std::map<std::string, std::string> names; // identifier -> name
        std::string token;
        uint64_t time = 0;
        bool body = false;
        while (in >> token) {
            if (token == "$timescale") {
                timescale = Until(in, "$end");
            } else if (token == "$var") {
                std::istringstream var(Until(in, "$end"));
                std::string type, width, id, name;
                var >> type >> width >> id >> name;
                names[id] = name;
                types[name] = type + " " + width;
            } else if (token == "$comment") {
                std::string text = Until(in, "$end");
                if (body)
                    comments.push_back(text);
            } else if (token == "$enddefinitions") {
                Until(in, "$end");
                body = true;
            } else if (token == "$dumpvars" || token == "$end") {
            } else if (token[0] == '$') {
                Until(in, "$end");
            } else if (token[0] == '#') {
                time = std::stoull(token.substr(1));
            } else if (token[0] == 'r' || token[0] == 'b') {
                std::string id;
                in >> id;
                if (token[0] == 'b' || !names.count(id))
                    return Fail("unexpected value " + token + " " + id);
                changes.push_back({time, names[id], token.substr(1)});
            } else {
                std::string id = token.substr(1);
                if (!names.count(id))
                    return Fail("unknown identifier in " + token);
                changes.push_back({time, names[id], token.substr(0, 1)});
            }
        }
        return true;
    }

    // Value of a variable at a time, "" before its first value.
    std::string At(const std::string& name, uint64_t time) const
    {
        std::string value;
        for (const Change& change : changes)
            if (change.name == name && change.time <= time)
                value = change.value;
        return value;
    }
    // Value of a bus of single-bit wires name[0], name[1], ... at a time; -1
    // if a bit is not 0 or 1.
    long Bus(const std::string& name, unsigned width, uint64_t time) const
    {
        long value = 0;
        for (unsigned bit = 0; bit < width; ++bit) {
            std::string level = At(name + "[" + std::to_string(bit) + "]", time);
            if (level != "0" && level != "1")
                return -1;
            value |= static_cast<long>(level == "1") << bit;
        }
        return value;
    }
    // Times at which a variable changed, with its new values.
    std::vector<std::pair<uint64_t, std::string>> ChangesOf(const std::string& name) const
    {
        std::vector<std::pair<uint64_t, std::string>> found;
        for (const Change& change : changes)
            if (change.name == name)
                found.emplace_back(change.time, change.value);
        return found;
    }

private:
    static std::string Until(std::istringstream& in, const std::string& end)
    {
        std::string token, text;
        while (in >> token && token != end)
            text += (text.empty() ? "" : " ") + token;
        return text;
    }
    bool Fail(const std::string& why)
    {
        problem = why;
        return false;
    }
};
