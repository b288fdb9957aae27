#pragma once
// Makers of streams. Each answers a stream holding one reference for the caller
// (adopt it with InterfacePtr<IPMStream>), or null when the file cannot be opened.

#include "base/BaseTypes.h"

#include <filesystem>
#include <vector>

class IPMStream;
class IXferBytes;
class MemoryStream;

namespace StreamUtil {
// Memory streams answer their own type so the caller can take the bytes (GetBytes()).
MemoryStream* CreateMemoryStreamWrite();
MemoryStream* CreateMemoryStreamRead(std::vector<uint8> bytes);
MemoryStream* CreatePointerStreamRead(const void* bytes, size_t count);
IPMStream* CreateFileStreamRead(const std::filesystem::path& file);
IPMStream* CreateFileStreamWrite(const std::filesystem::path& file, bool append = false);
// Streams over a caller's byte buffer, from its current position; the buffer must outlive
// the stream. Null when `bytes` is null.
IPMStream* CreateMemoryStreamRead(IXferBytes* bytes);
IPMStream* CreateMemoryStreamWrite(IXferBytes* bytes);
}  // namespace StreamUtil
