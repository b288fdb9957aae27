#pragma once
// A product card as a snippet, placed once per product on page 1 of a new document: each
// card's Description frame takes its product's description and is fitted to it, its price
// badge anchored in the Name frame is released onto the layer where it lies, and both steps
// are undone.

#include "CatalogueProject.h"

#include <iosfwd>

// False (with the reason printed) when a step fails.
bool ShowFitAndRelease(const CatalogueLines& records, std::ostream& out);
