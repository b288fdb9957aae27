#pragma once
// Base of cursor regions: the widget's whole box, answered by the widget's own provider.
// A derived region narrows the box (IsInRegion) or names another provider.

#include "objectmodel/CPMUnknown.h"
#include "ui/ICursorRegion.h"

class CCursorRegion : public CPMUnknown<ICursorRegion> {
public:
    explicit CCursorRegion(IPMUnknown* boss) : CPMUnknown<ICursorRegion>(boss) {}

    bool16 IsInRegion(const PMPoint& global) const override;
    ICursorProvider* QueryCursorProvider() const override;
};
