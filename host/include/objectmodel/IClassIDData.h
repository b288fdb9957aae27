#pragma once
// Generic data: one boss class ID. Starts at kInvalidClass.

#include "objectmodel/IPMUnknown.h"
#include "objectmodel/ObjectModelIDs.h"

class IClassIDData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ICLASSIDDATA;

    virtual void Set(ClassID value) = 0;
    virtual ClassID Get() const = 0;
};
