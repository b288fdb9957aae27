// Any text decodes without reading or writing past its buffers, and any bytes come back
// unchanged from their encoding. The service lives on the utility boss, so a host runs for
// the whole session.

#include "FuzzHost.h"

#include "ITBBase64Utils.h"

#include "objectmodel/Utils.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzHost("base64");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Utils<ITBBase64Utils> base64;
    if (!base64) std::abort();
    const char* bytes = reinterpret_cast<const char*>(data);

    char* decoded = nullptr;
    (void)base64->Decode(bytes, size, &decoded);
    std::free(decoded);

    char* text = nullptr;
    const int64 textLength = base64->Encode(bytes, size, &text);
    if (!text) return 0;
    char* back = nullptr;
    const int64 backLength = base64->Decode(text, static_cast<unsigned long>(textLength), &back);
    const bool same = backLength == static_cast<int64>(size) && (size == 0 || std::memcmp(back, data, size) == 0);
    std::free(text);
    std::free(back);
    if (!same) __builtin_trap();
    return 0;
}
