#include "sim/BoardFile.h"

#include "sim/JumperWiring.h"
#include "support/NumberText.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

namespace sim {

namespace {

// A board file is a few lines of text; anything larger is another file.
constexpr size_t kMaxBoardFileBytes = 65536;
constexpr size_t kMaxBoardLineBytes = 4096;

// Where the parser stands while it handles one line.
struct ParseState {
    BoardConfig& config;
    const std::string& folder;
    SocketConfig* socket;
    int line;
};

using KeyParser = bool (*)(const std::string& key, const std::string& value, ParseState& state, std::string& problem);

struct KeyRule {
    const char* key;
    KeyParser parse;
    SocketConfig BoardConfig::*socket;
};

std::string Trim(const std::string& text)
{
    const char* blanks = " \t\r\n";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::string Invalid(const std::string& key, const std::string& value, const char* accepted)
{
    return "ungültiger Wert '" + value + "' für " + key + " (erlaubt: " + accepted + ")";
}

bool ParseNumber(const std::string& text, uint32_t max, unsigned long& number)
{
    uint32_t read = 0;
    if (!ReadNumber(text.c_str(), max, read))
        return false;
    number = read;
    return true;
}

std::string ResolvePath(const std::string& path, const std::string& folder)
{
    if (path[0] == '/' || folder.empty())
        return path;
    return folder + "/" + path;
}

bool ParsePort(const std::string& key, const std::string& value, ParseState& state, std::string& problem)
{
    unsigned long number = 0;
    if (value == "none") {
        state.config.port = -1;
        return true;
    }
    if (!ParseNumber(value, 3, number)) {
        problem = Invalid(key, value, "0 bis 3 oder none");
        return false;
    }
    state.config.port = static_cast<int>(number);
    return true;
}

bool ParseDrives(const std::string& key, const std::string& value, ParseState& state, std::string& problem)
{
    std::istringstream words(value);
    std::string word;
    unsigned long number = 0;
    while (words >> word) {
        if (!ParseNumber(word, 3, number)) {
            problem = Invalid(key, value, "Portnummern 0 bis 3, durch Leerzeichen getrennt");
            return false;
        }
        state.config.drives |= 1u << number;
    }
    return true;
}

bool ParseJumpers(const std::string& key, const std::string& value, ParseState& state, std::string& problem)
{
    bool valid = value == "auto" || (value.size() == 5 && value.find_first_not_of("123") == std::string::npos);
    if (!valid) {
        problem = Invalid(key, value, "fünf Zeichen aus 1, 2 und 3 für JP1 bis JP5, oder auto");
        return false;
    }
    state.config.jumpers = value;
    return true;
}

std::string KnownParts()
{
    std::string list;
    for (const std::string& name : PartNames())
        list += (list.empty() ? "" : ", ") + name;
    return list;
}

bool ParsePart(const std::string&, const std::string& value, ParseState& state, std::string& problem)
{
    if (value == "empty") {
        state.socket->occupied = false;
        return true;
    }
    if (!FindPart(value, state.socket->part)) {
        problem = "unbekannter Baustein '" + value + "' (bekannt: empty, " + KnownParts() + ")";
        return false;
    }
    state.socket->occupied = true;
    return true;
}

bool ParseImage(const std::string& key, const std::string& value, ParseState& state, std::string& problem)
{
    if (value.empty()) {
        problem = Invalid(key, value, "ein Dateiname");
        return false;
    }
    state.socket->image = ResolvePath(value, state.folder);
    state.socket->imageLine = state.line;
    return true;
}

bool ParseFault(const std::string& key, const std::string& value, ParseState& state, std::string& problem)
{
    static const struct {
        const char* name;
        Fault fault;
    } kFaults[] = {{"none", Fault::None},
                   {"program-timeout", Fault::ProgramTimeout},
                   {"erase-timeout", Fault::EraseTimeout},
                   {"erase-incomplete", Fault::EraseIncomplete}};
    for (const auto& entry : kFaults) {
        if (value == entry.name) {
            state.socket->settings.fault = entry.fault;
            return true;
        }
    }
    problem = Invalid(key, value, "none, program-timeout, erase-timeout, erase-incomplete");
    return false;
}

// "on" or "off".
bool ParseSwitch(const std::string& key, const std::string& value, bool& on, std::string& problem)
{
    if (value != "on" && value != "off") {
        problem = Invalid(key, value, "on, off");
        return false;
    }
    on = value == "on";
    return true;
}

bool ParseProtection(const std::string& key, const std::string& value, ParseState& state, std::string& problem)
{
    bool on = false;
    if (!ParseSwitch(key, value, on, problem))
        return false;
    state.socket->settings.protectedWrites = on;
    return true;
}

bool ParseIdMode(const std::string& key, const std::string& value, ParseState& state, std::string& problem)
{
    return ParseSwitch(key, value, state.socket->settings.startsInIdMode, problem);
}

// A byte value, 0x00 to 0xff.
bool ParseByte(const std::string& key, const std::string& value, uint8_t& byte, std::string& problem)
{
    unsigned long number = 0;
    if (!ParseNumber(value, 0xFF, number)) {
        problem = Invalid(key, value, "0x00 bis 0xff");
        return false;
    }
    byte = static_cast<uint8_t>(number);
    return true;
}

bool ParseStatus(const std::string& key, const std::string& value, ParseState& state, std::string& problem)
{
    return ParseByte(key, value, state.socket->settings.status, problem);
}

bool ParseStuck(const std::string& key, const std::string& value, ParseState& state, std::string& problem)
{
    return ParseByte(key, value, state.config.portaStuck, problem);
}

bool ParseIoNs(const std::string& key, const std::string& value, ParseState& state, std::string& problem)
{
    unsigned long ns = 0;
    if (!ParseNumber(value, 1000000, ns) || ns == 0) {
        problem = Invalid(key, value, "ganze Zahl von 1 bis 1000000");
        return false;
    }
    state.config.ioNs = ns;
    return true;
}

bool ParseTrace(const std::string& key, const std::string& value, ParseState& state, std::string& problem)
{
    if (value.empty()) {
        problem = Invalid(key, value, "ein Dateiname");
        return false;
    }
    state.config.trace = ResolvePath(value, state.folder);
    state.config.traceLine = state.line;
    return true;
}

const KeyRule kRules[] = {
    {"port", ParsePort, nullptr},
    {"drives", ParseDrives, nullptr},
    {"jumpers", ParseJumpers, nullptr},
    {"dip32", ParsePart, &BoardConfig::dip32},
    {"plcc32", ParsePart, &BoardConfig::plcc32},
    {"dip32.image", ParseImage, &BoardConfig::dip32},
    {"plcc32.image", ParseImage, &BoardConfig::plcc32},
    {"dip32.fault", ParseFault, &BoardConfig::dip32},
    {"plcc32.fault", ParseFault, &BoardConfig::plcc32},
    {"dip32.sdp", ParseProtection, &BoardConfig::dip32},
    {"plcc32.sdp", ParseProtection, &BoardConfig::plcc32},
    {"dip32.idmode", ParseIdMode, &BoardConfig::dip32},
    {"plcc32.idmode", ParseIdMode, &BoardConfig::plcc32},
    {"dip32.status", ParseStatus, &BoardConfig::dip32},
    {"plcc32.status", ParseStatus, &BoardConfig::plcc32},
    {"porta_stuck", ParseStuck, nullptr},
    {"io_ns", ParseIoNs, nullptr},
    {"trace", ParseTrace, nullptr},
};

std::string KnownKeys()
{
    std::string list;
    for (const KeyRule& rule : kRules)
        list += (list.empty() ? "" : ", ") + std::string(rule.key);
    return list;
}

const KeyRule* FindRule(const std::string& key)
{
    for (const KeyRule& rule : kRules)
        if (key == rule.key)
            return &rule;
    return nullptr;
}

// JP1 to JP4 that the part in the DIP32 socket, else the PLCC32 part, needs
// at its pins 1 and 30, and JP5 at 2-3. With both sockets empty every jumper
// stays open and the rail off.
std::string AutoJumpers(const BoardConfig& config)
{
    const SocketConfig& socket = config.dip32.occupied ? config.dip32 : config.plcc32;
    if (!socket.occupied)
        return "22223";
    return JumpersFor(socket.part.info.pin1, socket.part.info.pin30) + "3";
}

bool CheckImageHasPart(const BoardConfig& config, const SocketConfig& socket, const char* name, std::string& error)
{
    if (socket.image.empty() || socket.occupied)
        return true;
    error = AtBoardLine(config, socket.imageLine,
                        std::string(name) + ".image ohne Baustein in " + name + " (" + name + " = empty)");
    return false;
}

bool CheckConsistency(const BoardConfig& config, const std::map<std::string, int>& lines, std::string& error)
{
    if (!CheckImageHasPart(config, config.dip32, "dip32", error) ||
        !CheckImageHasPart(config, config.plcc32, "plcc32", error))
        return false;
    if (config.port >= 0 && (config.drives & (1u << config.port))) {
        int line = std::max(lines.at("drives"), lines.count("port") ? lines.at("port") : 0);
        error = AtBoardLine(config, line,
                            "an Port " + std::to_string(config.port) +
                                " steckt die Platine, dort kann nicht zugleich eine Festplatte antworten");
        return false;
    }
    return true;
}

// A byte that no text line holds (a NUL would cut a value short), or a line
// longer than any key and value: not a board file.
bool TextLine(const std::string& raw, const ParseState& state, std::string& error)
{
    if (raw.size() > kMaxBoardLineBytes) {
        error = AtBoardLine(state.config, state.line,
                            "Zeile länger als " + std::to_string(kMaxBoardLineBytes) + " Zeichen (keine Textdatei?)");
        return false;
    }
    for (size_t i = 0; i < raw.size(); ++i) {
        auto byte = static_cast<unsigned char>(raw[i]);
        if (byte >= 0x20 || byte == '\t' || byte == '\r')
            continue;
        char text[80];
        std::snprintf(text, sizeof text, "Steuerzeichen 0x%02x an Stelle %zu (keine Textdatei?)", byte, i + 1);
        error = AtBoardLine(state.config, state.line, text);
        return false;
    }
    return true;
}

bool ParseLine(const std::string& raw, ParseState& state, std::map<std::string, int>& lines, std::string& error)
{
    if (!TextLine(raw, state, error))
        return false;
    std::string text = Trim(raw);
    if (text.empty() || text[0] == '#')
        return true;
    size_t equals = text.find('=');
    if (equals == std::string::npos) {
        error = AtBoardLine(state.config, state.line, "erwartet 'Schlüssel = Wert', gefunden '" + text + "'");
        return false;
    }
    std::string key = Trim(text.substr(0, equals));
    std::string value = Trim(text.substr(equals + 1));
    const KeyRule* rule = FindRule(key);
    if (!rule) {
        error =
            AtBoardLine(state.config, state.line, "unbekannter Schlüssel '" + key + "' (erlaubt: " + KnownKeys() + ")");
        return false;
    }
    if (lines.count(key)) {
        error = AtBoardLine(state.config, state.line,
                            "Schlüssel '" + key + "' doppelt (schon in Zeile " + std::to_string(lines[key]) + ")");
        return false;
    }
    lines[key] = state.line;
    state.socket = rule->socket ? &(state.config.*rule->socket) : nullptr;
    std::string problem;
    if (!rule->parse(key, value, state, problem)) {
        error = AtBoardLine(state.config, state.line, problem);
        return false;
    }
    return true;
}

} // namespace

std::string AtBoardLine(const BoardConfig& config, int line, const std::string& problem)
{
    return "Boarddatei '" + config.fileName + "', Zeile " + std::to_string(line) + ": " + problem;
}

bool ParseBoardText(const std::string& text, const std::string& fileName, const std::string& folder,
                    BoardConfig& config, std::string& error)
{
    config = BoardConfig();
    config.fileName = fileName;
    config.jumpers = "auto";
    ParseState state{config, folder, nullptr, 0};
    std::map<std::string, int> lines;
    std::istringstream input(text);
    std::string raw;
    while (std::getline(input, raw)) {
        ++state.line;
        if (!ParseLine(raw, state, lines, error))
            return false;
    }
    if (!CheckConsistency(config, lines, error))
        return false;
    if (config.jumpers == "auto")
        config.jumpers = AutoJumpers(config);
    return true;
}

bool ReadBoardFile(const std::string& path, BoardConfig& config, std::string& error)
{
    std::ifstream file(path, std::ios::binary);
    std::string text(kMaxBoardFileBytes + 1, '\0');
    if (file)
        file.read(&text[0], static_cast<std::streamsize>(text.size()));
    if (!file.is_open() || file.bad()) {
        error = "Boarddatei '" + path + "' kann nicht gelesen werden: " + std::strerror(errno);
        return false;
    }
    text.resize(static_cast<size_t>(file.gcount()));
    if (text.size() > kMaxBoardFileBytes) {
        error = "Boarddatei '" + path + "' ist größer als " + std::to_string(kMaxBoardFileBytes) +
                " Bytes; eine Boarddatei hat nur ein paar Zeilen Text";
        return false;
    }
    size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash == 0 ? 1 : slash);
    return ParseBoardText(text, path, folder, config, error);
}

} // namespace sim
