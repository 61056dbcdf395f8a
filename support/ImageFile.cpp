#include "support/ImageFile.h"

#include <sys/stat.h>

namespace {

bool IsFolder(std::FILE* file)
{
    struct stat status;
    return fstat(fileno(file), &status) == 0 && S_ISDIR(status.st_mode);
}

// fopen gives a folder for reading; it is refused like a missing file.
std::FILE* OpenNoFolder(const char* fileName, const char* mode)
{
    std::FILE* file = std::fopen(fileName, mode);
    if (file && IsFolder(file)) {
        std::fclose(file);
        return nullptr;
    }
    return file;
}

} // namespace

std::FILE* OpenReadableFile(const char* fileName) { return OpenNoFolder(fileName, "r"); }

std::FILE* OpenImage(const char* fileName, const char* mode)
{
    std::FILE* file = OpenNoFolder(fileName, mode);
    if (!file)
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
    std::FILE* file = OpenImage(fileName, "rb");
    if (!file)
        return false;
    struct stat status;
    bool known = fstat(fileno(file), &status) == 0;
    // The image is read again by the write and the comparison after it.
    if (known && (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode))) {
        std::printf("Fehler beim Lesen der Datei '%s' (eine Pipe lässt sich nur einmal lesen)\n", fileName);
        std::fclose(file);
        return false;
    }
    bytes.resize(limit);
    std::size_t got = 0;
    bool readable = ReadImage(file, fileName, bytes.data(), limit, got);
    bytes.resize(got);
    bool regular = known && S_ISREG(status.st_mode);
    fileBytes = regular && static_cast<uint64_t>(status.st_size) > got ? static_cast<uint64_t>(status.st_size) : got;
    std::fclose(file);
    return readable;
}

bool CloseWrittenImage(std::FILE* file, const char* fileName, bool written)
{
    written = !std::ferror(file) && written;
    written = std::fclose(file) == 0 && written;
    if (!written)
        std::printf("Fehler beim Schreiben der Datei '%s'\n", fileName);
    return written;
}
