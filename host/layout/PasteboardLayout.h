#pragma once
// The stacking of spreads on the pasteboard (see SpreadTransform.cpp), for the spreads'
// transforms, the geometry facade and the pasteboard utilities.

#include "base/PMRect.h"
#include "base/UID.h"

namespace PasteboardLayout {
// Pasteboard above and below (and left and right of) a spread's pages.
constexpr double kPasteboardMargin = 36.0;
// The union of the spread's pages in its own space; kEmptyRect without pages.
PMRect GetPagesBounds(const UIDRef& spread);
// The spread's pages grown by the margin, in its own space.
PMRect GetPasteboardBounds(const UIDRef& spread);
// How far down the pasteboard the spread's space begins (0 for a spread outside the list).
PMReal GetSpreadOffset(const UIDRef& spread);
}  // namespace PasteboardLayout
