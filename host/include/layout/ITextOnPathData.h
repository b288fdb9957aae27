#pragma once
// Text on a path: a path item carries at most one text frame (class kTOPFrameItemBoss, a
// multi-column text frame among its children) that sets a story along the item's path.

#include "base/UID.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/IPMUnknown.h"

class ITextOnPathData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITEXTONPATHDATA;

    // The text frame setting text along this item's path, or kInvalidUID when the item
    // carries no text on its path.
    virtual UID GetTOPFrameUID() const = 0;
};
