#pragma once
// A form field's behaviours (what it does when clicked), each an object of its own, in the
// order they run.

#include "base/UID.h"
#include "layout/MultiStateIDs.h"
#include "objectmodel/IPMUnknown.h"

class IBehaviorList : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IBEHAVIORLIST;

    virtual int32 GetBehaviorCount() const = 0;
    virtual UID GetNthBehaviorUID(int32 index) const = 0;  // kInvalidUID out of range
    // Inside a command: journaled for undo.
    virtual void AddBehavior(UID behavior) = 0;
};
