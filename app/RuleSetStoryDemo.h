#pragma once
// The rule set "By Category" applied to a story: the catalogue placed through it, one record
// range per product and category, a product repriced in the data, every rule set of the
// document updated (statistics printed) and the update undone.

#include <iosfwd>

// False (with the reason printed) when a step fails.
bool ShowRuleSetStory(std::ostream& out);
