#pragma once
// The field commands' reference and the catalogue's records report, written through the
// plug-in's reports service into the workspace's reports folder.

#include <iosfwd>

// Writes the reference of the field commands into the workspace's reports folder through the
// plug-in's reports service and prints how many entries it holds, then the catalogue's records
// report as a page and as comma-separated values; false when either was not written.
bool ShowCommandReference(std::ostream& out);
