#pragma once
// Generic data: one plain UTF-16 text. Starts empty.

#include "base/WideString.h"
#include "objectmodel/IPMUnknown.h"
#include "objectmodel/ObjectModelIDs.h"

class IWideStringData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IWIDESTRINGDATA;

    virtual void Set(const WideString& value) = 0;
    virtual const WideString& Get() const = 0;
};
