#pragma once
// A formatting rule of three text frames, placed, whose frames the rule arranger lines up in
// a row within the rule's bounds, one undoable step that is then undone.

#include <iosfwd>

// False (with the reason printed) when a step fails.
bool ShowRuleArranger(std::ostream& out);
