#pragma once
// Generic data: a list of host strings, in the order they were set. Starts empty.

#include "base/K2Vector.h"
#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"
#include "objectmodel/ObjectModelIDs.h"

class IStringListData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISTRINGLISTDATA;

    virtual void Set(const K2Vector<PMString>& value) = 0;
    virtual const K2Vector<PMString>& Get() const = 0;
};
