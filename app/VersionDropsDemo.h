#pragma once
// Library drops into the frame-based versions document: one item dropped into two slots of
// DE and FR, the overrides each slot now banks, the version list sorted each way, two slots
// exchanged, the slot names as a script reads them from VERSIONS, and everything undone.

#include "base/UID.h"

#include <iosfwd>

// False (with the reason printed) when a step fails.
bool ShowVersionDrops(const UIDRef& document, std::ostream& out);
