// Keeps every selection on what it shows while the document is edited: the text model and
// the databases tell of each change (undo and redo included), and the selection of the
// document concerned, when one was made, takes note.

#include "DocumentSelection.h"
#include "SelectionManager.h"

#include "database/IDataBase.h"
#include "database/ObjectPresenceListeners.h"
#include "objectmodel/InterfacePtr.h"
#include "text/ITextModel.h"
#include "text/StoryEditListeners.h"

namespace {

// The selection of the document whose database this is, when its view has one (a
// document's root object is live while it is open; other databases' roots answer none).
SelectionManager* MadeSelectionOf(IDataBase* db)
{
    if (!db) return nullptr;
    InterfacePtr<IDocumentSelection> holder(db, db->GetRootUID(), IID_IDOCUMENTSELECTION);
    return holder ? holder->PeekSelection() : nullptr;
}

void SelectionStoryEdited(ITextModel* story, int32 at, int32 removed, int32 inserted)
{
    const UIDRef ref = story ? story->GetUIDRef() : UIDRef::gNull;
    if (SelectionManager* selection = MadeSelectionOf(ref.GetDataBase()))
        selection->StoryEdited(ref.GetUID(), at, removed, inserted);
}

void SelectionObjectPresenceChanged(IDataBase* db, UID uid, bool)
{
    if (SelectionManager* selection = MadeSelectionOf(db)) selection->ObjectPresenceChanged(uid);
}

[[maybe_unused]] const bool gSelectionListenersAdded = [] {
    StoryEditListeners::Add(&SelectionStoryEdited);
    ObjectPresenceListeners::Add(&SelectionObjectPresenceChanged);
    return true;
}();

}  // namespace
