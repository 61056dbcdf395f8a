#include "sim/FilePlace.h"

#include <cerrno>
#include <cstring>

namespace sim {

namespace {

const char* KindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return "ein Ordner";
    if (S_ISFIFO(mode))
        return "eine FIFO (benannte Pipe)";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "eine Gerätedatei";
    if (S_ISSOCK(mode))
        return "ein Socket";
    return "eine besondere Datei";
}

std::string FolderOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return path.substr(0, slash == 0 ? 1 : slash);
}

std::string Named(const char* what, const std::string& path) { return std::string(what) + " '" + path + "'"; }

} // namespace

bool CheckRegularFile(const struct stat& info, const std::string& path, const char* what, std::string& error)
{
    if (S_ISREG(info.st_mode))
        return true;
    error = Named(what, path) + " ist " + KindOf(info.st_mode) + ", keine gewöhnliche Datei";
    return false;
}

bool LocateFile(const std::string& path, const char* what, FilePlace& place, std::string& error)
{
    struct stat info;
    if (::stat(path.c_str(), &info) == 0) {
        place = FilePlace{info.st_dev, info.st_ino, std::string()};
        return CheckRegularFile(info, path, what, error);
    }
    if (errno != ENOENT) {
        error = Named(what, path) + " kann nicht geprüft werden: " + std::strerror(errno);
        return false;
    }
    std::string folder = FolderOf(path);
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        error = Named(what, path) + " kann nicht angelegt werden: den Ordner '" + folder + "' gibt es nicht";
        return false;
    }
    place = FilePlace{info.st_dev, info.st_ino, path.substr(path.rfind('/') + 1)};
    return true;
}

} // namespace sim
