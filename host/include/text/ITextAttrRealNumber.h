#pragma once
// The value of an attribute that is a number (point size, leading, spacing).

#include "base/PMReal.h"
#include "objectmodel/IPMUnknown.h"
#include "text/TextIDs.h"

class ITextAttrRealNumber : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITEXTATTRREALNUMBER;

    virtual PMReal Get() const = 0;
    virtual void Set(const PMReal& value) = 0;
};
