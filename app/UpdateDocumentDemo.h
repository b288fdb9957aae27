#pragma once
// A table placed from a tabular field follows its field's new rows when the data source asks
// for it.

#include "CatalogueProject.h"

#include "base/UID.h"

#include <iosfwd>

// The placed sizes table `table` of `document` set to be filled in place, the data source
// asking for tables to follow their fields: TB-200 gets a new size, the update fills the
// table again in its one undo step, and undo takes it back.
bool ShowTableUpdate(const UIDRef& document, const UIDRef& table, std::ostream& out);
