#pragma once
// Where a page's master page lies relative to the page: the matrix from the master spread's
// space to the space of the page's spread, putting the master page's top left corner on the
// page's. Master items show on the page through it, and overrides are placed with it.

#include "base/PMMatrix.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/IPMUnknown.h"

class IMasterPageTransform : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IMASTERPAGETRANSFORM;

    // The identity when the page has no master page.
    virtual PMMatrix GetMasterToPageMatrix() const = 0;
};
