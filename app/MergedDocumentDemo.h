#pragma once
// The catalogue's products merged onto a grid of cards: a one-page card template, two cards
// across and two down, laid out by Create Merged Documents into a copy of the template in the
// data source's "Scripts" folder; then the merged document's space usage report.

#include <iosfwd>

// False (with the reason printed) when a step fails.
bool ShowMergedDocument(std::ostream& out);
