#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <cstdlib>

// A fresh temporary folder for one test, removed with everything in it when
// the object goes. Made the current directory while it lives if asked to.
class TempFolder {
public:
    enum Use { Aside, AsCurrentDirectory };

    explicit TempFolder(Use use = Aside)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "brennwerk-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "no temporary folder";
            return;
        }
        folder = pattern;
        if (use == AsCurrentDirectory) {
            previous = std::filesystem::current_path();
            std::filesystem::current_path(folder);
        }
    }
    ~TempFolder()
    {
        std::error_code ignored;
        if (!previous.empty())
            std::filesystem::current_path(previous, ignored);
        if (!folder.empty())
            std::filesystem::remove_all(folder, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return folder; }
    // The path of a file in the folder (name may hold subfolders).
    std::string File(const std::string& name) const { return folder + "/" + name; }

    // Writes the file, with any missing subfolders, and gives its path.
    std::string Write(const std::string& name, const std::string& contents) const
    {
        std::filesystem::path file = File(name);
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << contents;
        return file.string();
    }
    std::string Read(const std::string& name) const
    {
        std::ifstream in(File(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::string folder;
    std::filesystem::path previous;
};
