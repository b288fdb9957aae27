// Any text (UTF-8, any bytes) goes through the HTML clean-up without crashing or running
// away, and so does what the clean-up wrote: unbalanced and deeply nested tags, stray
// entities, comments and broken UTF-8 included.

#include "TBHTMLTextParsing.h"

#include "base/PMString.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PMString text;
    text.SetUTF8String(std::string_view(reinterpret_cast<const char*>(data), size));
    TBHTMLTextParsing::CleanUp(text);
    TBHTMLTextParsing::CleanUp(text);
    return 0;
}
