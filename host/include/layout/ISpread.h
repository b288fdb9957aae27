#pragma once
// A spread: its pages in order and, as children in its hierarchy, its page layer (which
// holds the pages) followed by one spread layer per document layer, in layer order.

#include "base/UID.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/IPMUnknown.h"

class ISpread : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISPREAD;

    virtual int32 GetNumPages() const = 0;
    virtual UID GetNthPageUID(int32 index) const = 0;  // kInvalidUID out of range
    virtual int32 GetPageIndex(UID page) const = 0;    // -1 when not on this spread
    // The spread layer holding the pages.
    virtual UID GetPagesLayerUID() const = 0;
    // The spread layer of a document layer, kInvalidUID when the spread has none.
    virtual UID GetSpreadLayerUID(UID docLayer) const = 0;

    // Changes (inside commands: journaled for undo).
    virtual void InsertPage(UID page, int32 at) = 0;  // at -1 or past the end: appended
    virtual void RemovePage(int32 index) = 0;
};
