#include "sim/BusScript.h"

#include "support/NumberText.h"

#include <cctype>
#include <cstdio>
#include <map>
#include <sstream>

namespace sim {

namespace {

// A time as the trace writes it: digits with an optional fraction.
bool IsTime(const std::string& word)
{
    return std::isdigit(static_cast<unsigned char>(word[0])) &&
           word.find_first_not_of("0123456789.") == std::string::npos;
}

bool ParsePort(const std::string& word, BusStep& step)
{
    uint32_t port = 0;
    if (!ReadNumber(word.c_str(), 0xFFFF, port, NumberForm::Hexadecimal))
        return false;
    step.port = static_cast<uint16_t>(port);
    return true;
}

bool ParseByte(const std::string& word, uint8_t& byte)
{
    uint32_t value = 0;
    if (!ReadNumber(word.c_str(), 0xFF, value, NumberForm::Hexadecimal))
        return false;
    byte = static_cast<uint8_t>(value);
    return true;
}

// "00" or "00/80": the expected value and the bits that must match it; "~"
// or "=" for a value that differs from, or equals, the previous read.
bool ParseExpected(const std::string& word, BusStep& step)
{
    size_t slash = word.find('/');
    std::string expected = word.substr(0, slash);
    step.mask = 0xFF;
    step.compare = expected == "~" ? BusStep::Differs : expected == "=" ? BusStep::Same : BusStep::Value;
    return (step.compare != BusStep::Value || ParseByte(expected, step.value)) &&
           (slash == std::string::npos || ParseByte(word.substr(slash + 1), step.mask));
}

// The words after the command, checked against its form.
bool ParseArguments(const std::vector<std::string>& words, BusStep& step)
{
    uint32_t ms = 0;
    switch (step.kind) {
    case BusStep::Out:
        return words.size() == 2 && ParsePort(words[0], step) && ParseByte(words[1], step.value);
    case BusStep::In:
        return (words.size() == 1 || words.size() == 2) && ParsePort(words[0], step) &&
               (words.size() == 1 || ParseExpected(words[1], step));
    case BusStep::Sleep:
        if (words.size() != 1 || !ReadNumber(words[0].c_str(), UINT32_MAX, ms, NumberForm::Decimal))
            return false;
        step.ms = static_cast<unsigned>(ms);
        return true;
    default:
        return words.empty();
    }
}

const struct {
    const char* name;
    BusStep::Kind kind;
    const char* form;
} kCommands[] = {
    {"out", BusStep::Out, "out PORT WERT"},
    {"in", BusStep::In, "in PORT [ERWARTET|~|=[/MASKE]]"},
    {"sleep", BusStep::Sleep, "sleep MILLISEKUNDEN"},
    {"cli", BusStep::InterruptsOff, "cli"},
    {"sti", BusStep::InterruptsOn, "sti"},
};

std::string KnownForms()
{
    std::string list;
    for (const auto& command : kCommands)
        list += (list.empty() ? "" : ", ") + std::string(command.form);
    return list;
}

// One line, without its comment; false with the problem.
bool ParseLine(const std::string& text, std::vector<BusStep>& steps, int line, std::string& problem)
{
    std::istringstream input(text.substr(0, text.find('#')));
    std::vector<std::string> words;
    for (std::string word; input >> word;)
        words.push_back(word);
    if (!words.empty() && IsTime(words[0]))
        words.erase(words.begin());
    if (words.empty())
        return true;
    std::string name = words[0];
    words.erase(words.begin());
    for (const auto& command : kCommands) {
        if (name != command.name)
            continue;
        BusStep step;
        step.kind = command.kind;
        step.line = line;
        if (!ParseArguments(words, step)) {
            problem = "erwartet '" + std::string(command.form) + "' (Port und Werte hexadezimal)";
            return false;
        }
        steps.push_back(step);
        return true;
    }
    // A binary file has words of any length: only their start is shown.
    constexpr size_t kShownBytes = 40;
    if (name.size() > kShownBytes)
        name = name.substr(0, kShownBytes) + "...";
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 0x20)
            c = '?';
    problem = "unbekannter Befehl '" + name + "' (erlaubt: " + KnownForms() + ")";
    return false;
}

std::string Hex(unsigned value, int digits)
{
    char text[8];
    std::snprintf(text, sizeof text, "%0*x", digits, value);
    return text;
}

} // namespace

bool ParseBusScript(const std::string& text, std::vector<BusStep>& steps, std::string& error)
{
    std::istringstream input(text);
    std::string raw;
    std::string problem;
    steps.clear();
    for (int line = 1; std::getline(input, raw); ++line) {
        if (!ParseLine(raw, steps, line, problem)) {
            error = "Zeile " + std::to_string(line) + ": " + problem;
            return false;
        }
    }
    return true;
}

namespace {

// What a read was expected to show, for the mismatch line; empty if it shows it.
std::string Unexpected(const BusStep& step, uint8_t got, const uint8_t* previous)
{
    std::string mask = step.mask == 0xFF ? "" : "/" + Hex(step.mask, 2);
    switch (step.compare) {
    case BusStep::Value:
        return ((got ^ step.value) & step.mask) == 0 ? "" : Hex(step.value, 2) + mask;
    case BusStep::Differs:
        if (previous && ((got ^ *previous) & step.mask) != 0)
            return "";
        return "~" + mask + (previous ? " (zuvor " + Hex(*previous, 2) + ")" : " (kein Lesen zuvor)");
    case BusStep::Same:
        if (previous && ((got ^ *previous) & step.mask) == 0)
            return "";
        return "=" + mask + (previous ? " (zuvor " + Hex(*previous, 2) + ")" : " (kein Lesen zuvor)");
    }
    return "";
}

} // namespace

void RunBusScript(const std::vector<BusStep>& steps, Platform& platform, std::vector<std::string>& mismatches)
{
    std::map<uint16_t, uint8_t> lastRead;
    for (const BusStep& step : steps) {
        switch (step.kind) {
        case BusStep::Out:
            platform.Out(step.port, step.value);
            break;
        case BusStep::In: {
            uint8_t got = platform.In(step.port);
            auto previous = lastRead.find(step.port);
            std::string expected =
                step.mask == 0 ? "" : Unexpected(step, got, previous == lastRead.end() ? nullptr : &previous->second);
            lastRead[step.port] = got;
            if (expected.empty())
                break;
            mismatches.push_back("Zeile " + std::to_string(step.line) + ": in " + Hex(step.port, 3) + " liest " +
                                 Hex(got, 2) + ", erwartet " + expected);
            break;
        }
        case BusStep::InterruptsOff:
            platform.DisableInterrupts();
            break;
        case BusStep::InterruptsOn:
            platform.EnableInterrupts();
            break;
        case BusStep::Sleep:
            platform.SleepMs(step.ms);
            break;
        }
    }
}

} // namespace sim
