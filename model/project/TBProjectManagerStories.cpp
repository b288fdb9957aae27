// What the project manager does when stories of a document come or go, and the placed
// counts taken again from a document.

#include "TBProjectManager.h"

#include "ITBDocumentRuns.h"
#include "ITBTagProcessorFactory.h"
#include "TBError.h"
#include "ITBProjectUtils.h"
#include "ITBSyncWithDocument.h"
#include "TBError.h"
#include "ITBTextUtils.h"
#include "TBDisableUndoSupportContext.h"
#include "database/IDataBase.h"

#include "base/UID.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "text/ITextModel.h"
#include "user/CAlert.h"

#include <memory>

void TBProjectManager::StoryDeleted(const UIDList& stories) const
{
    StoryCreatedOrDeleted(stories, kFalse);
}

void TBProjectManager::StoryCreatedOrDeleted(const UIDList& stories, bool16 created) const
{
    Utils<ITBTagProcessorFactory> factory;
    if (!factory) throw TBError(__FILE__, __LINE__);
    // One processor for all the stories: it gathers every field into one command, processed
    // when it ends.
    const std::unique_ptr<ITBTagProcessor> processor(factory->NewPlacedCountAdjuster(
        created ? ITBTagProcessorFactory::kCountUp : ITBTagProcessorFactory::kCountDown));
    Utils<ITBTextUtils> walks;
    if (!walks) return;
    for (int32 i = 0; i < stories.Length(); ++i) {
        InterfacePtr<ITextModel> story(stories.GetRef(i), IID_ITEXTMODEL);
        // An entry without text holds no fields; the stories after it still count.
        if (!story) continue;
        walks->ProcessTextModel(story, processor.get(), ITBTextUtils::eTables);
    }
}

void TBProjectManager::RefreshProductPlacedStatuses(const UIDRef& document) const
{
    Utils<ITBSyncWithDocument> sync;
    if (!sync) {
        CAlert::ErrorAlert(TBError(__FILE__, __LINE__).GetErrorText());
        return;
    }
    if (!SetAllRecordsUnplaced() || document == UIDRef::gNull || !document.GetDataBase()) return;
    // Bringing a document to front edits nothing of it: the frames' flags the check corrects
    // are set without a step of the document's undo history.
    IDataBase* db = document.GetDataBase();
    const TBDisableUndoSupportContext noUndo(UIDRef(db, db->GetRootUID()));
    sync->SyncWithDocument(document);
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
