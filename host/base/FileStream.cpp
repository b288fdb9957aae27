#include "base/FileStream.h"

#include "base/IDFile.h"

#include <fstream>
#include <iterator>
#include <system_error>

FileStream::FileStream(const std::filesystem::path& file, std::vector<uint8> bytes)
    : MemoryStream(std::move(bytes)), fPath(file)
{
}

FileStream::FileStream(const std::filesystem::path& file, std::FILE* out, long base)
    : fPath(file), fFile(out), fBase(base)
{
}

FileStream::~FileStream()
{
    Close();
}

bool FileStream::GetFile(IPMStream* stream, IDFile& file)
{
    const auto* fileStream = dynamic_cast<const FileStream*>(stream);
    if (!fileStream) return false;
    file = IDFile(fileStream->fPath);
    return true;
}

FileStream* FileStream::OpenForRead(const std::filesystem::path& file)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return nullptr;
    std::ifstream in(file, std::ios::binary);
    if (!in) return nullptr;
    std::vector<uint8> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return nullptr;
    return new FileStream(file, std::move(bytes));
}

FileStream* FileStream::OpenForWrite(const std::filesystem::path& file, bool append)
{
    std::error_code error;
    // Appending goes through "r+b" and an explicit position, since "a" mode would force
    // patched bytes to the end of the file.
    const bool exists = std::filesystem::is_regular_file(file, error);
    std::FILE* out = std::fopen(file.c_str(), append && exists ? "r+b" : "wb");
    if (!out) return nullptr;
    long base = 0;
    if (append && exists && (std::fseek(out, 0, SEEK_END) != 0 || (base = std::ftell(out)) < 0)) {
        std::fclose(out);
        return nullptr;
    }
    return new FileStream(file, out, base);
}

void FileStream::Flush()
{
    if (!fFile || GetStreamState() == kStreamStateFailure) return;
    const std::vector<uint8>& bytes = GetBytes();
    const size_t from = GetDirtyOffset();
    if (from < bytes.size()) {
        const size_t count = bytes.size() - from;
        if (std::fseek(fFile, fBase + static_cast<long>(from), SEEK_SET) != 0 ||
            std::fwrite(bytes.data() + from, 1, count, fFile) != count) {
            SetStreamState(kStreamStateFailure);
            return;
        }
    }
    if (std::fflush(fFile) != 0) {
        SetStreamState(kStreamStateFailure);
        return;
    }
    MarkClean();
}

void FileStream::Close()
{
    if (!fFile) return;
    Flush();
    if (std::fclose(fFile) != 0) SetStreamState(kStreamStateFailure);
    fFile = nullptr;
}
