#pragma once
// Generic data: one host string, translatable flag and all. Starts empty.

#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"
#include "objectmodel/ObjectModelIDs.h"

class IStringData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISTRINGDATA;

    virtual void Set(const PMString& value) = 0;
    virtual const PMString& Get() const = 0;
};
