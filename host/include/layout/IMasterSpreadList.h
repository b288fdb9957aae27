#pragma once
// The document's master spreads in order. Master spreads are spreads that hold no document
// pages: their pages are master pages, applied to document pages (IMasterPage), and their
// items show on the pages they are applied to.

#include "base/PMString.h"
#include "base/UID.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/IPMUnknown.h"

class IMasterSpreadList : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IMASTERSPREADLIST;

    virtual int32 GetMasterSpreadCount() const = 0;
    virtual UID GetNthMasterSpreadUID(int32 index) const = 0;        // kInvalidUID out of range
    virtual int32 GetMasterSpreadIndex(UID masterSpread) const = 0;  // -1 when not listed
    // The first master spread from index `from` on with that prefix and base name (an empty
    // base name matches any); with `ignoreCase` letters compare without case. kInvalidUID: none.
    virtual UID FindMasterSpread(const PMString& prefix, const PMString& baseName, int32 from = 0,
                                 bool16 ignoreCase = kFalse) const = 0;

    // Changes (inside commands: journaled for undo).
    virtual void InsertMasterSpread(UID masterSpread, int32 at) = 0;  // at -1 or past the end: appended
    virtual void RemoveMasterSpread(int32 index) = 0;
};
