#pragma once
// A page item's lock flag: a locked item keeps its place when the user drags. Commands
// still change locked items; the flag is for the callers that ask.

#include "layout/LayoutIDs.h"
#include "objectmodel/IPMUnknown.h"

class IPageItemLock : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IPAGEITEMLOCK;

    virtual bool16 IsLocked() const = 0;
    // Changes (inside commands: journaled for undo).
    virtual void SetLocked(bool16 locked) = 0;
};
