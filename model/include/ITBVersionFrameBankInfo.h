#pragma once
// How much a document's frame bank holds, for reports of the document's state (the host
// program's dump): the bank itself is the versions model's own.

#include "TBID.h"
#include "objectmodel/IPMUnknown.h"

class ITBVersionFrameBankInfo : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBVERSIONFRAMEBANKINFO;

    // Slots whose frames are overridden in a version, and frames overridden by nothing.
    virtual int32 CountOverrides() const = 0;
    virtual int32 CountEmptyOverrides() const = 0;
    virtual int32 CountFormattingRuleAssets() const = 0;
    // The per-user library assets loaded so far (none until something needs them).
    virtual int32 CountLibraryAssets() const = 0;
};
