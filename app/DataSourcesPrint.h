#pragma once
// The panel job's --sources: every data source of the workspace by name and provider, and of
// each combined one its members (prefixes, automatic synchronisation) and the links of its
// relationship tree (ID, parent, source, join type and condition tree).

#include <iosfwd>

void PrintDataSources(std::ostream& out);
