// Any bytes, with any of the delimiters, are read or refused without reading past the
// input, and a table that was read is rectangular with cells inside its text.

#include "TBDelimitedText.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    constexpr char kDelimiters[] = {TBDelimitedText::kAuto, ',', ';', '\t'};
    const char delimiter = kDelimiters[data[0] % 4];
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    TBDelimitedText::Table table;
    TBDelimitedText::Error error;
    if (!TBDelimitedText::Read(bytes, delimiter, table, error)) {
        if (error.fLine < 1 || error.fColumn < 1 || error.fWhat.empty()) std::abort();
        return 0;
    }
    if (table.Columns() == 0) std::abort();
    for (size_t r = 0; r < table.Rows(); ++r)
        for (size_t c = 0; c < table.Columns(); ++c) (void)table.Cell(r, c).size();
    return 0;
}
