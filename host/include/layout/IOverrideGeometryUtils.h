#pragma once
// Where master items lie on the pages that show them, on the utility boss:
// Utils<IOverrideGeometryUtils>().

#include "base/PMMatrix.h"
#include "base/UID.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/IPMUnknown.h"

class IOverrideGeometryUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IOVERRIDEGEOMETRYUTILS;

    // The page's IMasterPageTransform; the identity without one.
    virtual PMMatrix GetMasterToPageMatrix(const UIDRef& page) const = 0;
    // The master item's bounds as they show on the page, in the space of the page's spread.
    virtual PMRect GetBoundsOnPage(const UIDRef& masterItem, const UIDRef& page) const = 0;
};
