// Any bytes are read without reading past them, every text read is kept within the input's
// size, and a reading that succeeds also imports.

#include "text/RtfReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8> bytes(data, data + size);
    std::u16string text;
    std::string error;
    const bool ok = RtfReader::ReadText(bytes, &text, &error);
    // One unit at most per input byte: every character stands for at least one byte.
    if (text.size() > size) std::abort();
    if (!ok && error.empty()) std::abort();
    if (ok != RtfReader::IsRtf(bytes) && ok) std::abort();
    return 0;
}
