#pragma once
// A page's margins, in points from each edge.

#include "base/PMReal.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/IPMUnknown.h"

class IMargins : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IMARGINS;

    virtual void GetMargins(PMReal* left, PMReal* top, PMReal* right, PMReal* bottom) const = 0;
    virtual void SetMargins(PMReal left, PMReal top, PMReal right, PMReal bottom) = 0;
};
