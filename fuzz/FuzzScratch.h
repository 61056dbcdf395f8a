#pragma once

#include <string>

// A private, initially empty folder for the whole fuzzing run, removed when
// the process exits. Created on first use.
const std::string& FuzzScratchFolder();

// Makes the scratch folder the working folder for its lifetime, so that the
// code under test finds no files of the caller's folder, while libFuzzer's
// relative corpus and artifact paths keep working outside it.
class InScratchFolder {
public:
    InScratchFolder();
    InScratchFolder(const InScratchFolder&) = delete;
    InScratchFolder& operator=(const InScratchFolder&) = delete;
    ~InScratchFolder();

private:
    int previous;
};
