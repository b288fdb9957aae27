#pragma once
// Invalidation handlers restore state that is not persistent (and so not journaled)
// when a step is undone or redone. While a step is open a handler may ask to collect;
// when the step ends the host asks it for a cookie, which it keeps with the step and
// calls around undo and redo.

#include "base/BaseTypes.h"

class IInvalCookie {
public:
    virtual ~IInvalCookie() = default;
    // Takes over the content of a later cookie of the same handler when steps are joined.
    virtual void Merge(IInvalCookie* later) = 0;
    virtual void InvalBeforeUndo() = 0;
    virtual void InvalAfterUndo() = 0;
    virtual void InvalBeforeRedo() = 0;
    virtual void InvalAfterRedo() = 0;
};

class IInvalHandler {
public:
    virtual ~IInvalHandler() = default;
    // The step ends: answers a cookie the host then owns, or null.
    virtual IInvalCookie* EndCollectingInvals() = 0;
    virtual uint32 GetID() const = 0;
    // Around a revert that cannot be described step by step (an aborted sequence).
    virtual void BeforeRevert_InvalAll() = 0;
    virtual void AfterRevert_InvalAll() = 0;
};
