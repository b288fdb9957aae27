#pragma once
// A story's locks: an insert lock keeps its text from being edited, an attribute lock its
// formatting. Commands still change a locked story; the locks are for the callers that ask.

#include "objectmodel/IPMUnknown.h"
#include "text/TextIDs.h"

class IStoryLockData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISTORYLOCKDATA;

    virtual bool16 IsInsertLocked() const = 0;
    virtual bool16 IsAttributeLocked() const = 0;
    // Changes (inside commands: journaled for undo).
    virtual void SetInsertLock(bool16 locked) = 0;
    virtual void SetAttributeLock(bool16 locked) = 0;
};
