#pragma once
// How a static text shows: its alignment, and whether it is a hyperlink (underlined,
// opening its link target when clicked).

#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"
#include "ui/UIIDs.h"

class IStaticTextAttributes : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISTATICTEXTATTRIBUTES;

    enum Alignment : int32 { kAlignLeft = 5, kAlignCenter = 6, kAlignRight = 7 };

    virtual int32 GetAlignment() const = 0;
    virtual void SetAlignment(int32 alignment) = 0;
    virtual bool16 IsHyperlink() const = 0;
    virtual void SetHyperlink(bool16 hyperlink) = 0;
};
