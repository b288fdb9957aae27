// Any row separator, column separator (lists with "#:" included) and content split without
// crashing or running away, and every cell is a view inside the content. The input's first
// line is the row separator, the second the column separator, the rest the content.

#include "TBDelimitedTableSplitter.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

std::u16string Widen(const std::string& bytes)
{
    return std::u16string(bytes.begin(), bytes.end());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t first = input.find('\n');
    if (first == std::string::npos) return 0;
    const size_t second = input.find('\n', first + 1);
    if (second == std::string::npos) return 0;
    const std::u16string rows = Widen(input.substr(0, first));
    const std::u16string columns = Widen(input.substr(first + 1, second - first - 1));
    const std::u16string content = Widen(input.substr(second + 1));
    TBDelimitedTableSplitter splitter(rows, columns);
    const char16_t* begin = content.data();
    const char16_t* end = content.data() + content.size();
    splitter.Split(content, [&](const TBDelimitedTableSplitter::Row& row) {
        if (row.empty()) std::abort();
        for (std::u16string_view cell : row)
            if (cell.data() < begin || cell.data() + cell.size() > end) std::abort();
    });
    return 0;
}
