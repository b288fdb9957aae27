#pragma once
// The value of an attribute that holds a small number or a mode: asked for under the
// interface ID of its meaning (IID_ITEXTATTRUNDERLINEMODE, IID_ITEXTATTRALIGNMENT, ...).

#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"
#include "text/FormattingAttrIDs.h"

class ITextAttrInt16 : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITEXTATTRINT16;

    virtual int16 Get() const = 0;
    virtual void Set(int16 value) = 0;
};
