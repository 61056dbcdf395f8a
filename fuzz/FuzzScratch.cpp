#include "fuzz/FuzzScratch.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <fcntl.h>
#include <unistd.h>

namespace {

std::string& Folder()
{
    static std::string folder;
    return folder;
}

[[noreturn]] void Fail(const char* what)
{
    std::perror(what);
    std::abort();
}

void RemoveFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(Folder(), ignored);
}

} // namespace

const std::string& FuzzScratchFolder()
{
    std::string& folder = Folder();
    if (!folder.empty())
        return folder;
    std::error_code error;
    std::filesystem::path temp = std::filesystem::temp_directory_path(error);
    std::string pattern = ((error ? "/tmp" : temp) / "brenner-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        Fail("mkdtemp");
    folder = pattern;
    std::atexit(RemoveFolder);
    return folder;
}

InScratchFolder::InScratchFolder() : previous(open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
    if (previous < 0 || chdir(FuzzScratchFolder().c_str()) != 0)
        Fail("entering the scratch folder");
}

InScratchFolder::~InScratchFolder()
{
    if (fchdir(previous) != 0)
        Fail("leaving the scratch folder");
    close(previous);
}
