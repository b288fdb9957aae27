#pragma once
// Debug drawings on a document's layout, on the utility boss: an arrow at a pasteboard point
// with a numbered description beside it, or a text frame over a rectangle describing it.
// Drawn on the document layer `layer` in the swatch of that name, or "Black" without one.

#include "TBID.h"
#include "base/PMPoint.h"
#include "base/PMRect.h"
#include "base/PMString.h"
#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"

class ITBLayoutDebugUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBLAYOUTDEBUGUTILS;

    // Nothing is drawn for a point outside every spread.
    virtual void AddDebugArrow(const UIDRef& layer, const PMPoint& point, const PMString& description,
                               const PMString& swatchName) const = 0;
    // Nothing is drawn when the rectangle's top-left corner lies outside every spread.
    virtual void AddDebugRect(const UIDRef& layer, const PMRect& rect, const PMString& description,
                              const PMString& swatchName) const = 0;
};
