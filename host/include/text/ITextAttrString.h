#pragma once
// The value of an attribute that is a text (a font style name, a marker's extra data).

#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"
#include "text/TextIDs.h"

class ITextAttrString : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITEXTATTRSTRING;

    virtual const PMString& Get() const = 0;
    virtual void Set(const PMString& value) = 0;
};
