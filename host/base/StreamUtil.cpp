#include "base/StreamUtil.h"

#include "base/FileStream.h"

namespace StreamUtil {

MemoryStream* CreateMemoryStreamWrite()
{
    return new MemoryStream();
}

MemoryStream* CreateMemoryStreamRead(std::vector<uint8> bytes)
{
    return new MemoryStream(std::move(bytes));
}

MemoryStream* CreatePointerStreamRead(const void* bytes, size_t count)
{
    const auto* first = static_cast<const uint8*>(bytes);
    return new MemoryStream(std::vector<uint8>(first, first + (first ? count : 0)));
}

IPMStream* CreateFileStreamRead(const std::filesystem::path& file)
{
    return FileStream::OpenForRead(file);
}

IPMStream* CreateFileStreamWrite(const std::filesystem::path& file, bool append)
{
    return FileStream::OpenForWrite(file, append);
}

}  // namespace StreamUtil
