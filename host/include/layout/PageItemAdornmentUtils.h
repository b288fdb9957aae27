#pragma once
// Page-item adornments as the layout uses them: in the order they are drawn, the bounds they
// paint, and the adornment under a point of a spread.

#include "base/PMMatrix.h"
#include "base/PMPoint.h"
#include "base/PMRect.h"
#include "base/UID.h"
#include "layout/IAdornmentShape.h"
#include "objectmodel/IDs.h"
#include "objectmodel/InterfacePtr.h"

#include <vector>

namespace PageItemAdornmentUtils {

// The item's adornments of one stage (an AdornmentDrawOrder bit) in the order they are drawn:
// by priority, then as listed.
std::vector<InterfacePtr<IAdornmentShape>> GetAdornments(const UIDRef& item, int32 stage);

// The item's path box through `innerToView`, united with what its adornments of every stage
// paint on screen (and with what they add to its content's ink), or with what those that
// print paint in print.
PMRect GetPaintedBounds(const UIDRef& item, const PMMatrix& innerToView);
PMRect GetPrintedBounds(const UIDRef& item, const PMMatrix& innerToView);

// Tells each adornment of the item, at each stage it draws at, that the item's look is to be
// drawn again (its adornments came or went).
void InvalidateAdornments(const UIDRef& item);

struct AdornmentHit {
    UIDRef fItem;
    ClassID fAdornment;
    int32 fDrawOrder = 0;  // the stage it was hit at
};
// The adornment drawn topmost at `where` (pasteboard coordinates) among the spread's items,
// asked in the reverse of the order they are drawn; hidden items and layers are passed over.
// False when none answers the point.
bool HitTest(const UIDRef& spread, const PMPoint& where, AdornmentHit& hit);

}  // namespace PageItemAdornmentUtils
