#pragma once
// The space usage report of a document: written into the workspace's reports folder, its
// first record line printed. The demo names no destination, so the report is not posted.

#include "base/UID.h"

#include <iosfwd>

// False (with the reason printed) when the report was not written.
bool ShowSpaceUsageReport(const UIDRef& document, std::ostream& out);

// The offer report ("CustomerVariant" "ZELK" for this run only) over the document: page
// information boxes made on a "Page info" layer of its first page, filled, printed.
bool ShowOfferReport(const UIDRef& document, std::ostream& out);
