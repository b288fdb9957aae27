#pragma once
// A rule set applied to a story: two rules gathered into the set "Cards", the set named on the
// story of a frame (and a free name offered for the next set), then the document's rules and
// sets, and the frame's set, carried through their script properties into a second document.

#include <iosfwd>

// False (with the reason printed) when a step fails.
bool ShowRuleSets(std::ostream& out);
