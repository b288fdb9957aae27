#pragma once
// Generic data: one real number. Starts at 0.

#include "base/PMReal.h"
#include "objectmodel/IPMUnknown.h"
#include "objectmodel/ObjectModelIDs.h"

class IRealNumberData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IREALNUMBERDATA;

    virtual void Set(const PMReal& value) = 0;
    virtual PMReal Get() const = 0;
};
