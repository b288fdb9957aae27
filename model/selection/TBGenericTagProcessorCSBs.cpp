// The targets and walks of the four concrete tag-processor suites.

#include "TBGenericTagProcessorDefaultCSB.h"
#include "TBGenericTagProcessorLayoutCSB.h"
#include "TBGenericTagProcessorTableCSB.h"
#include "TBGenericTagProcessorTextCSB.h"

#include "TBTagProcessor.h"
#include "TBTagProcessorRuns.h"

#include "database/IDataBase.h"
#include "layout/IDocument.h"
#include "layout/IGraphicFrameData.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "selection/ILayoutTarget.h"
#include "selection/ITextTarget.h"
#include "tables/ITableTarget.h"
#include "text/ITextModel.h"

namespace {

constexpr ErrorCode kWalkFailed = 1;

}  // namespace

// Only the presence of the target interface is tested, not what is selected: a layout target with
// an empty item list still answers kTrue, and a walk over it then gets an empty frame list.
bool16 TBGenericTagProcessorLayoutCSB::HasValidLayoutTarget() const
{
    return InterfacePtr<ILayoutTarget>(this, IID_ILAYOUTTARGET) ? kTrue : kFalse;
}

// The suite filters the selection itself before handing it on. Items without graphic frame data
// are dropped in silence, so five selected items of which two are frames give a walk over those
// two, in selection order. A mode other than kCleanUpFirst walks without clean-up.
ErrorCode TBGenericTagProcessorLayoutCSB::DoGenericTagProcessor(TBTagProcessor* processor, int16 mode) const
{
    if (!processor) return kWalkFailed;
    InterfacePtr<ILayoutTarget> target(this, IID_ILAYOUTTARGET);
    if (!target) return kWalkFailed;
    const UIDList selected = target->GetItemList();
    // The list is built on the selection's own database, because the UIDs appended below have
    // meaning only in that database.
    UIDList frames(selected.GetDataBase());
    for (int32 i = 0; i < selected.Length(); ++i)
        if (InterfacePtr<IGraphicFrameData>(selected.GetRef(i), IID_IGRAPHICFRAMEDATA)) frames.Append(selected[i]);
    return TBTagProcessorRuns::RunOverSelectedItems(frames, processor, mode == kCleanUpFirst);
}

// Stricter than the layout and table tests: the target interface alone is not enough, it must also
// yield a story.
bool16 TBGenericTagProcessorTextCSB::HasValidTextTarget() const
{
    InterfacePtr<ITextTarget> target(this, IID_ITEXTTARGET);
    InterfacePtr<ITextModel> story(target ? target->QueryTextModel() : nullptr);
    return story ? kTrue : kFalse;
}

ErrorCode TBGenericTagProcessorTextCSB::DoGenericTagProcessor(TBTagProcessor* processor, int16 mode) const
{
    if (!processor) return kWalkFailed;
    InterfacePtr<ITextTarget> target(this, IID_ITEXTTARGET);
    InterfacePtr<ITextModel> story(target ? target->QueryTextModel() : nullptr);
    // A story can only have come from a target, so past this line the target is known to be there
    // and its range can be read without a second test.
    if (!story) return kSuccess;
    TBTagProcessorRuns::RunOverTextSelection(story, target->GetRange(), processor, mode == kCleanUpFirst);
    return kSuccess;
}

bool16 TBGenericTagProcessorTableCSB::HasValidTableTarget() const
{
    return InterfacePtr<ITableTarget>(this, IID_ITABLETARGET) ? kTrue : kFalse;
}

// A missing processor or table target ends with kWalkFailed before anything is walked; otherwise
// the result of the walk itself is handed back unchanged.
ErrorCode TBGenericTagProcessorTableCSB::DoGenericTagProcessor(TBTagProcessor* processor, int16 mode) const
{
    if (!processor) return kWalkFailed;
    InterfacePtr<ITableTarget> target(this, IID_ITABLETARGET);
    if (!target) return kWalkFailed;
    return TBTagProcessorRuns::RunOverTableTarget(target, processor, mode == kCleanUpFirst);
}

// Goes from the UID data on the suite's own boss to its database, and from there to the root
// object, which is asked for its document interface. The caller owns the returned reference and
// has to release it, which HasValidTarget and DoGenericTagProcessor do by putting it straight into
// an InterfacePtr.
IDocument* TBGenericTagProcessorDefaultCSB::QueryDocument() const
{
    InterfacePtr<IUIDData> data(this, IID_IUIDDATA);
    IDataBase* db = data ? data->Get().GetDataBase() : nullptr;
    if (!db) return nullptr;
    return static_cast<IDocument*>(InstantiateInterface(db, db->GetRootUID(), IID_IDOCUMENT));
}

bool16 TBGenericTagProcessorDefaultCSB::HasValidTarget() const
{
    return InterfacePtr<IDocument>(QueryDocument()) ? kTrue : kFalse;
}

ErrorCode TBGenericTagProcessorDefaultCSB::CleanupStories(IDocument* document) const
{
    return TBTagProcessorRuns::CleanUpStories(document);
}

// The InterfacePtr keeps the document referenced until the walk has returned. No document is a
// failure here, unlike the text suite, where a missing story counts as success.
ErrorCode TBGenericTagProcessorDefaultCSB::DoGenericTagProcessor(TBTagProcessor* processor, int16 mode) const
{
    if (!processor) return kWalkFailed;
    InterfacePtr<IDocument> document(QueryDocument());
    if (!document) return kWalkFailed;
    return TBTagProcessorRuns::RunOverDocumentStoriesFirst(document, processor, mode == kCleanUpFirst);
}

REGISTER_IMPLEMENTATION(TBGenericTagProcessorLayoutCSB, kTBGenericTagProcessorLayoutCSBImpl)
REGISTER_IMPLEMENTATION(TBGenericTagProcessorTextCSB, kTBGenericTagProcessorTextCSBImpl)
REGISTER_IMPLEMENTATION(TBGenericTagProcessorTableCSB, kTBGenericTagProcessorTableCSBImpl)
REGISTER_IMPLEMENTATION(TBGenericTagProcessorDefaultCSB, kTBGenericTagProcessorDefaultCSBImpl)
