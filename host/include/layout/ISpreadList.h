#pragma once
// The document's spreads in order.

#include "base/UID.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/IPMUnknown.h"

class ISpreadList : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISPREADLIST;

    virtual int32 GetSpreadCount() const = 0;
    virtual UID GetNthSpreadUID(int32 index) const = 0;  // kInvalidUID out of range
    virtual int32 GetSpreadIndex(UID spread) const = 0;  // -1 when not listed

    // Changes (inside commands: journaled for undo).
    virtual void InsertSpread(UID spread, int32 at) = 0;  // at -1 or past the end: appended
    virtual void RemoveSpread(int32 index) = 0;
};
