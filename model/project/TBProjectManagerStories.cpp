// What the project manager does when stories of a document come or go, and the placed
// counts taken again from a document.

#include "TBProjectManager.h"

#include "TBAdjustPlaceCountProcessor.h"
#include "TBTextUtils.h"
#include "ITBProjectUtils.h"
#include "ITBSyncWithDocument.h"
#include "TBError.h"

#include "base/UID.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "text/ITextModel.h"
#include "user/CAlert.h"

void TBProjectManager::StoryDeleted(const UIDList& stories) const
{
    StoryCreatedOrDeleted(stories, kFalse);
}

void TBProjectManager::StoryCreatedOrDeleted(const UIDList& stories, bool16 created) const
{
    // One processor for all the stories: it gathers every field into one command, processed
    // when it ends.
    TBAdjustPlaceCountProcessor processor(created ? TBAdjustPlaceCountProcessor::kIncrement
                                                  : TBAdjustPlaceCountProcessor::kDecrement);
    for (int32 i = 0; i < stories.Length(); ++i) {
        InterfacePtr<ITextModel> story(stories.GetRef(i), IID_ITEXTMODEL);
        // An entry without text holds no fields; the stories after it still count.
        if (!story) continue;
        TBTextUtils::ProcessTextModel(story, &processor, 4);
    }
}

void TBProjectManager::RefreshProductPlacedStatuses(const UIDRef& document) const
{
    if (!SetAllRecordsUnplaced() || document == UIDRef::gNull || !document.GetDataBase()) return;
    if (Utils<ITBSyncWithDocument> sync; sync)
        sync->SyncWithDocument(document);
    else
        CAlert::ErrorAlert(TBError(__FILE__, __LINE__).GetErrorText());
}

void TBProjectManager::DoSynchroniseAll(const UIDRef& document) const
{
    for (int32 i = 0; i < CountProjects(); ++i) {
        InterfacePtr<ITBProjectUtils> utils(GetProjectByIndex(i), IID_ITBPROJECTUTILS);
        if (!utils) continue;
        utils->NewSynchroniseWithDocument(document);
        utils->RedrawDSVs(0x20);
    }
}
