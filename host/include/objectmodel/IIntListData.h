#pragma once
// Generic data: a list of integers, in the order they were set. Starts empty.

#include "base/K2Vector.h"
#include "objectmodel/IPMUnknown.h"
#include "objectmodel/ObjectModelIDs.h"

class IIntListData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IINTLISTDATA;

    virtual void Set(const K2Vector<int32>& value) = 0;
    virtual const K2Vector<int32>& Get() const = 0;
};
