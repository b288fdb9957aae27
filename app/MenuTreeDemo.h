#pragma once
// The host's menus as the user would see them, each built as it is about to show: the
// catalogue's items under Window, the host's own link action, and a context menu, their
// states following whether a document is in front.

#include <iosfwd>

// False (with the reason printed) when a step fails.
bool ShowMenuTree(std::ostream& out);
