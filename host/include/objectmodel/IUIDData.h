#pragma once
// Generic data: a reference to one persistent object. Starts at UIDRef::gNull.

#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"
#include "objectmodel/ObjectModelIDs.h"

class IUIDData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IUIDDATA;

    virtual void Set(const UIDRef& value) = 0;
    virtual UIDRef Get() const = 0;
};
