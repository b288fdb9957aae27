#pragma once
// After the catalogue's synchronisation: a Show Me panel of the updated records, and the
// catalogue view packaged onto a frame and unpackaged into a fresh view.

#include <iosfwd>

// False (with the reason printed) when a step fails.
bool ShowShowMeAndViewPackage(std::ostream& out);
