#pragma once
// Switches undo support off on the database of an object (usually a document's root) for
// the length of a scope, and puts the earlier setting back at its end. Changes made in
// between cannot be undone: callers warn the user first.

#include "base/BaseTypes.h"
#include "base/UID.h"

class TBDisableUndoSupportContext {
public:
    explicit TBDisableUndoSupportContext(const UIDRef& target);
    ~TBDisableUndoSupportContext();
    TBDisableUndoSupportContext(const TBDisableUndoSupportContext&) = delete;
    TBDisableUndoSupportContext& operator=(const TBDisableUndoSupportContext&) = delete;

private:
    UIDRef fTarget;
    bool16 fSavedSetting = kTrue;
    // False when the object has no undo-support switch: then nothing is switched or restored.
    bool fSwitched = false;
};
