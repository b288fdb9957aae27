#pragma once
// The value of an on/off attribute (strike-through, paragraph shading shown).

#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"
#include "text/FormattingAttrIDs.h"

class ITextAttrBoolean : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITEXTATTRBOOLEAN;

    virtual bool16 Get() const = 0;
    virtual void Set(bool16 value) = 0;
};
