#pragma once
// The master page applied to a page: a page of a master spread, named by the master spread
// and the page's index on it. Master pages may have a master page applied too.

#include "base/UID.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/IPMUnknown.h"

class IMasterPage : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IMASTERPAGE;

    virtual UID GetMasterSpreadUID() const = 0;  // kInvalidUID: no master applied
    virtual int32 GetMasterPageIndex() const = 0;
    // The applied master page itself; kInvalidUID when none (or the master spread lost the page).
    virtual UID GetMasterPageUID() const = 0;

    // Changes (inside commands: journaled for undo). kInvalidUID takes the master away.
    virtual void SetMasterPage(UID masterSpread, int32 index) = 0;
};
