#pragma once
// What a selection-changed message tells (the changer's data of kSelectionChangedMessage):
// which selection changed, the kind of what it holds now, and which of its targets hold
// something else than before (IID_ILAYOUTTARGET for page items, IID_ITEXTTARGET for the
// story or range, IID_ITABLETARGET for the table or cells). A message is only valid while
// it is being delivered.

#include "objectmodel/IDs.h"
#include "selection/ISelectionManager.h"

#include <algorithm>
#include <vector>

class SelectionMessage {
public:
    SelectionMessage(ISelectionManager* selection, ISelectionManager::eSelectionKind kind, std::vector<PMIID> changed,
                     bool16 causedByEdit)
        : fSelection(selection), fKind(kind), fChanged(std::move(changed)), fCausedByEdit(causedByEdit)
    {
    }

    // Borrowed; null in a message that tells of no selection.
    ISelectionManager* GetSelectionManager() const { return fSelection; }
    ISelectionManager::eSelectionKind GetSelectionKind() const { return fKind; }
    const std::vector<PMIID>& GetChangedInterfaces() const { return fChanged; }
    bool16 WasInterfaceChanged(PMIID iid) const
    {
        return std::find(fChanged.begin(), fChanged.end(), iid) != fChanged.end() ? kTrue : kFalse;
    }
    // True when an edit of the document moved the selection (text inserted before it,
    // selected items deleted, an undo), false when something was selected.
    bool16 IsCausedByEdit() const { return fCausedByEdit; }

private:
    ISelectionManager* fSelection;
    ISelectionManager::eSelectionKind fKind;
    std::vector<PMIID> fChanged;
    bool16 fCausedByEdit;
};
