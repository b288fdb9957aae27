#pragma once
// Layout windows of documents. Documents opened by commands or by the document manager show
// none until one is opened here; the record keeps every opening in order for tests.

#include "base/UID.h"

#include <string>
#include <vector>

namespace LayoutWindows {
// Opens a layout window of the document (one more in its ILayoutWindowCount).
ErrorCode OpenLayoutWindow(const UIDRef& document);
int32 CountWindows(const UIDRef& document);
// Names of the documents a window was opened for, oldest first.
const std::vector<std::string>& GetOpenedRecord();
void ClearRecord();
}  // namespace LayoutWindows
