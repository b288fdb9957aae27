// Any markup, tables with spans, sections, nesting and broken tags included, is parsed into
// an HTML table without crashing or running away, and the markup is left as it was.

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
    const PMString before(markup);
    TBRefCountedPtr<TBHTMLTable> table(new TBHTMLTable, kTrue);
    if (table->PopTable(markup, kTrue) != 1 || !(markup == before)) std::abort();
    (void)table->GetColCount();
    return 0;
}
