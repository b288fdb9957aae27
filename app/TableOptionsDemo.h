#pragma once
// Options on the placed sizes table: its body rows are deleted when their cells come out
// empty, its first column fits its text and the second takes the rest; the table is filled
// again from data holding an empty size, and the options read back and the collapsed,
// resized table are shown. Undone afterwards, so the document goes on as it was.

#include "base/UID.h"

#include <iosfwd>
#include <string>

// False (with the reason printed) when a step fails.
bool ShowTableOptions(const UIDRef& document, const UIDRef& table, std::ostream& out);

// The table's part of the document dump, indented: from its "table uid" line to the next item,
// without its labels.
std::string TableDump(const UIDRef& document, const UIDRef& table);
