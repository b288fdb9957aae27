#pragma once
// The rules suite of the user's selection on a document with placed rules: the first placed
// "Living Card" selected, locked through the suite and unlocked again.

#include "base/UID.h"

#include <iosfwd>

// False (with the reason printed) when a step fails.
bool ShowRulesSuite(const UIDRef& document, std::ostream& out);
