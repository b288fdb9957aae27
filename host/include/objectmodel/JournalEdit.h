#pragma once
// One change a persistent implementation made, kept so that it can be taken back.
// PreDirty journals an implementation's image once per step; inside the step, every
// command and sequence mark must also be able to go back to its own start. For an
// implementation whose image is large (a story's text, its attribute runs), imaging it
// at each of those starts makes a sequence of small edits cost the object's size times
// over. Such an implementation hands PreDirty an edit with each change instead, so that
// going back costs the size of the changes. It must then hand one with every change it
// makes: the journal takes edits back newest first, each onto the state it left.

#include "objectmodel/IPMUnknown.h"

class JournalEdit {
public:
    virtual ~JournalEdit() = default;
    // Takes the change back, keeping what it replaces: called again on the state it left,
    // it makes the change anew (undo reverts a step's edits newest first, redo reverts
    // them again oldest first). `implementation` is the implementation that made it (or
    // the one instantiated in its place at the same UID), as it stood just after the change
    // (or, on a second call, just after the first).
    virtual void Revert(IPMUnknown* implementation) = 0;
};
