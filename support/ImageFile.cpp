#include "support/ImageFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

enum class FileKind { Missing, Folder, Pipe, Device, Regular };

FileKind KindOf(const struct stat& status)
{
    if (S_ISREG(status.st_mode))
        return FileKind::Regular;
    if (S_ISDIR(status.st_mode))
        return FileKind::Folder;
    if (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode))
        return FileKind::Pipe;
    return FileKind::Device;
}

// Looks at what the name is before opening it, and again at what was opened;
// only a regular file is kept open.
std::FILE* OpenRegular(const char* fileName, FileKind& kind)
{
    struct stat status;
    kind = ::stat(fileName, &status) != 0 ? FileKind::Missing : KindOf(status);
    if (kind != FileKind::Regular)
        return nullptr;
    int fd = ::open(fileName, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        kind = FileKind::Missing;
        return nullptr;
    }
    kind = ::fstat(fd, &status) != 0 ? FileKind::Missing : KindOf(status);
    std::FILE* file = kind == FileKind::Regular ? ::fdopen(fd, "rb") : nullptr;
    if (!file)
        ::close(fd);
    return file;
}

} // namespace

std::FILE* OpenReadableFile(const char* fileName)
{
    FileKind kind;
    return OpenRegular(fileName, kind);
}

std::FILE* OpenImage(const char* fileName)
{
    FileKind kind;
    std::FILE* file = OpenRegular(fileName, kind);
    if (kind == FileKind::Pipe)
        std::printf("Fehler beim Lesen der Datei '%s' (eine Pipe lässt sich nur einmal lesen)\n", fileName);
    else if (kind == FileKind::Device)
        std::printf("Fehler beim Lesen der Datei '%s' (keine reguläre Datei)\n", fileName);
    else if (!file)
        std::printf("Fehler beim Öffnen der Datei '%s'\n", fileName);
    return file;
}

void ReportReadError(const char* fileName) { std::printf("Fehler beim Lesen der Datei '%s'\n", fileName); }

bool ReadImage(std::FILE* file, const char* fileName, void* buffer, std::size_t size, std::size_t& got)
{
    got = std::fread(buffer, 1, size, file);
    if (!std::ferror(file))
        return true;
    ReportReadError(fileName);
    return false;
}

bool LoadImage(const char* fileName, std::size_t limit, std::vector<uint8_t>& bytes, uint64_t& fileBytes)
{
    std::FILE* file = OpenImage(fileName);
    if (!file)
        return false;
    struct stat status;
    bool known = ::fstat(fileno(file), &status) == 0;
    bytes.resize(limit);
    std::size_t got = 0;
    bool readable = ReadImage(file, fileName, bytes.data(), limit, got);
    bytes.resize(got);
    fileBytes = known && static_cast<uint64_t>(status.st_size) > got ? static_cast<uint64_t>(status.st_size) : got;
    std::fclose(file);
    return readable;
}
