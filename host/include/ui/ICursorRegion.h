#pragma once
// Where over a widget its cursor provider has a say. A widget with a region is asked for
// its cursor only while the mouse is inside the region; elsewhere the widgets that hold it
// answer. CCursorRegion is the usual base: the region is the widget's box and the provider
// is the one on the widget.

#include "base/PMPoint.h"
#include "objectmodel/IPMUnknown.h"
#include "ui/UIIDs.h"

class ICursorProvider;

class ICursorRegion : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ICURSORREGION;

    // Whether `global` (screen coordinates) lies in the region.
    virtual bool16 IsInRegion(const PMPoint& global) const = 0;
    // The provider that answers inside the region (one reference), or null.
    virtual ICursorProvider* QueryCursorProvider() const = 0;
};
