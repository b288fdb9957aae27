#pragma once
// Two formatting rules made from a frame group of a product's name and price, a rule set
// choosing between them by the product's category, the chosen rule placed for each product
// of the example's catalogue; one rule edited, the placed rules brought up to date, undone.

#include <iosfwd>

// False (with the reason printed) when a step fails.
bool ShowRuleUpdate(std::ostream& out);
