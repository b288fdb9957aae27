#pragma once
// Sections of the placed sizes table: its first row becomes a header row, its body grows to
// five rows by copies of its own rows, and its Price column is block-aligned; the table is
// shown and the step undone, the document's dump checked against the one before.

#include "base/UID.h"

#include <iosfwd>

// False (with the reason printed) when a step fails.
bool ShowTableSections(const UIDRef& document, const UIDRef& table, std::ostream& out);
