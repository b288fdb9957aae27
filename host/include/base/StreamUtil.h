#pragma once
// Makers of streams. Each answers a stream holding one reference for the caller
// (adopt it with InterfacePtr<IPMStream>), or null when the file cannot be opened.

#include "base/BaseTypes.h"

#include <filesystem>
#include <stdexcept>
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

// The bytes from the stream's position to its end.
std::vector<uint8> ReadAll(IPMStream* stream);

// Thrown by a reader of stored bytes that finds them damaged. A database that instantiates
// an object catches it and keeps the object as stored.
class DamagedStream : public std::runtime_error {
public:
    DamagedStream() : std::runtime_error("damaged stream") {}
};

// The fewest bytes a stream takes for an item of each kind, for CheckStoredCount.
constexpr int64 kInt32Bytes = 4;
constexpr int64 kRealBytes = 8;
constexpr int64 kReferenceBytes = 4;

// A reader checks a stored count of items of at least `itemBytes` bytes each before it
// makes room for them: a negative count, or one that the rest of the stream cannot hold,
// marks the stream failed and throws DamagedStream. A stream that cannot tell its end
// bounds only the sign.
void CheckStoredCount(IPMStream* stream, int64 count, int64 itemBytes);
}  // namespace StreamUtil
