#pragma once
// A story's locks: with the insert lock set its text may not be changed, with the attribute
// lock its formatting. Commands still change a locked story; the locks are for the callers
// that ask (the plug-ins leave locked stories as they are).

#include "objectmodel/IPMUnknown.h"
#include "text/TextIDs.h"

class IItemLockData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IITEMLOCKDATA;

    virtual bool16 GetInsertLock() const = 0;
    virtual bool16 GetAttributeLock() const = 0;
    // Changes (inside commands: journaled for undo).
    virtual void SetInsertLock(bool16 locked) = 0;
    virtual void SetAttributeLock(bool16 locked) = 0;
};
