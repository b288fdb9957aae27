// Any markup, in every parse mode and with either white-space flag, parses or fails with an
// error text: no crash, no runaway nesting, and element ranges that stay within the text.

#include "TBHTMLTextFragment.h"

#include "base/PMString.h"
#include "base/WideString.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    const uint8_t mode = data[0];
    const std::string input(reinterpret_cast<const char*>(data + 1), size - 1);
    WideString html;
    html.Units().assign(input.begin(), input.end());
    TBHTMLTextFragment fragment(mode & 3);
    int32 columns = 0;
    int32 rows = 0;
    switch ((mode >> 2) % 6) {
        case 0:
            fragment.ParseForInsertion(html, (mode & 0x80) != 0, kTrue, kFalse);
            break;
        case 1:
            fragment.ParseForComparison(html, (mode & 0x80) != 0);
            break;
        case 2:
            fragment.CleanupHTML(html);
            break;
        case 3:
            fragment.ParseForCleanup(html);
            break;
        case 4:
            fragment.ParseForTabularField(html);
            break;
        default:
            fragment.ParseForTABLE(html, columns, rows);
            if (columns < 0 || rows < 0) std::abort();
            break;
    }
    const int32 length = static_cast<int32>(fragment.GetText().Units().size());
    for (int32 i = 0; i < fragment.CountElements(); ++i) {
        const int32 start = fragment.GetElementStart(i);
        const int32 end = fragment.GetElementEnd(i);
        if (start < 0 || start > end || end > length) std::abort();
    }
    return 0;
}
