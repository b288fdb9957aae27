#pragma once
// A page's overrides of its page-level price formatting: the item codes (comma-separated,
// as typed) whose prices are always shown as whole numbers, and those always shown with two
// decimals. On document pages, and on the command that sets them.

#include "TBID.h"
#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"

class IPMStream;

class ITBPageLevelFormattingData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBPAGELEVELFORMATTINGDATA;

    // A text equal to the stored one changes nothing (the page stays clean).
    virtual void SetTwoDecimalOverrides(const PMString& codes) = 0;
    virtual const PMString& GetTwoDecimalOverrides() const = 0;
    virtual void SetWholeNumberOverrides(const PMString& codes) = 0;
    virtual const PMString& GetWholeNumberOverrides() const = 0;
    virtual void Clone(const ITBPageLevelFormattingData* other) = 0;
    // Version (int16 1), the whole-number codes, the two-decimal codes.
    virtual void ReadWrite(IPMStream* stream, ImplementationID implementation) = 0;
};
