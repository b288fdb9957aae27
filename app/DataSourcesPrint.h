#pragma once
// The panel job's --sources: every data source of the workspace by name and provider, and of
// each combined one its members (prefixes, automatic synchronisation) and the links of its
// relationship tree (ID, parent, source, join type and condition tree).

#include "ITBExternalDataLinkCondition.h"

#include <iosfwd>
#include <string>

void PrintDataSources(std::ostream& out);
// A link's condition tree as one line: "and(Details.SKU is Catalogue.SKU, ...)", "none" for
// an empty comparison.
std::string DescribeLinkCondition(const ITBExternalDataLinkCondition& node);
