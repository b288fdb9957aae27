#pragma once
// The front document's page items as the on-page adornments see them: each item's tag
// (type, data source, key, field), the adornment classes it carries and the placed count of
// its field; items without either are left out.

#include <iosfwd>

void PrintPageItemAdornments(std::ostream& out);
