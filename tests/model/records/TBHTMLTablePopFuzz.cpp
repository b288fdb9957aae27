// Any markup, tables with spans, sections, nesting and broken tags included, is parsed into
// an HTML table without crashing or running away; a table found is cut out of the markup.

#include "TBHTMLTable.h"
#include "TBRefCountedPtr.h"

#include "base/PMString.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    PMString markup;
    markup.Units().assign(input.begin(), input.end());
    const int32 before = markup.CharCount();
    TBRefCountedPtr<TBHTMLTable> table(new TBHTMLTable, kTrue);
    if (table->PopTable(markup, 0) && markup.CharCount() >= before) std::abort();
    (void)table->GetColCount();
    return 0;
}
