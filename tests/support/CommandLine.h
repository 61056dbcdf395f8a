#pragma once

#include <initializer_list>
#include <string>
#include <vector>

// Argument and environment vectors as the entry point receives them, alive as
// long as the object. Entry 0 of the arguments is the program path.
class CommandLine {
public:
    CommandLine(std::initializer_list<std::string> arguments, std::vector<std::string> environment = {})
        : arguments(arguments), environment(std::move(environment))
    {
        for (std::string& word : this->arguments)
            argumentPointers.push_back(word.data());
        argumentPointers.push_back(nullptr);
        for (std::string& entry : this->environment)
            environmentPointers.push_back(entry.data());
        environmentPointers.push_back(nullptr);
    }
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;

    int argc() const { return static_cast<int>(arguments.size()); }
    char** argv() { return argumentPointers.data(); }
    char** envp() { return environmentPointers.data(); }

private:
    std::vector<std::string> arguments;
    std::vector<std::string> environment;
    std::vector<char*> argumentPointers;
    std::vector<char*> environmentPointers;
};
