#pragma once
// The value of an attribute that names an object of the document (a swatch, a language).

#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"
#include "text/TextIDs.h"

class ITextAttrUID : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITEXTATTRUID;

    virtual UID Get() const = 0;
    virtual void Set(UID value) = 0;
};
