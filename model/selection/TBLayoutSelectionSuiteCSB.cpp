/*
 * Puts data onto the selected page items: an image into the first frame, a specifier tag onto
 * every graphic frame, or products into items just dropped. Two filters turn the raw selection
 * into targets, one keeping items with tag data and dropping buttons, the other replacing buttons
 * by their frames and refusing the whole selection if one item does not fit. Both insertions open
 * an undo step that starts as failed, so each early return or caught error undoes the step unless
 * success was set first. Population opens no step here and hands its work to the version data or
 * an idle process.
 */
#include "TBLayoutSelectionSuiteCSB.h"

#include "ITBCommands.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBImageFieldImport.h"
#include "ITBUtils.h"
#include "layout/FrameUtils.h"
#include "ITBImageURLCaching.h"
#include "ITBIdleProcess.h"
#include "ITBPageItemData.h"
#include "ITBProductPopulation.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBVersionData.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBError.h"
#include "TBIdleTaskManager.h"
#include "TBSelectionSuiteFailure.h"

#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/IFormField.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "layout/IMultiColumnTextFrame.h"
#include "layout/ITextFrameColumn.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "selection/ILayoutTarget.h"
#include "text/ITextModel.h"
#include "user/TaskProgressBar.h"

#include <memory>

namespace {

// Whatever carries form field data counts as a button here, not only push buttons.
bool IsButton(const UIDRef& item)
{
    return InterfacePtr<IFormField>(item, IID_IFORMFIELD).get() != nullptr;
}

// A frame whose image comes from a URL: downloaded into the image cache first, under a
// progress bar of one task; failed downloads are offered as a report, successes not shown.
void DownloadURLImageForInsertion(ITBProject* project, ITBRecord* record, ITBField* field)
{
    // Does nothing for a field without URL content, so the caller can call it for every field
    // without testing first.
    Utils<ITBImageURLCaching> cache;
    if (!cache || !cache->HasURLBasedContent(field)) return;
    // The bar is a local object and stays up until the function returns, so it spans the whole
    // cache session.
    TaskProgressBar progress(PMString("0x53500kTBDownloadingImageKey"), 1);
    cache->BeginSession();
    cache->AddURL(project, cache->GetURLFromField(project, record, field, nullptr), field, nullptr);
    cache->DownloadImages(cache->ShouldDownloadURLBasedImageContent(project));
    cache->EndSession(kFalse, kTrue);
}

}  // namespace

// forget hands the reference over to the caller; without it the InterfacePtr would release the
// target on return and leave the caller with a pointer it does not own.
ILayoutTarget* TBLayoutSelectionSuiteCSB::QueryLayoutTarget() const
{
    InterfacePtr<ILayoutTarget> target(this, IID_ILAYOUTTARGET);
    return target.forget();
}

// The result is gathered in a local list and assigned at the end. Of four selected items, one of
// them a button and one without tag data, two remain, in selection order. When the filter leaves
// nothing, the answer is kFalse and the caller's list is replaced by an empty one.
bool16 TBLayoutSelectionSuiteCSB::GetTargetUIDList(UIDList& list) const
{
    InterfacePtr<ILayoutTarget> target(QueryLayoutTarget());
    if (!target) return kFalse;
    const UIDList items = target->GetItemList();
    UIDList tagged(items.GetDataBase());
    for (int32 i = 0; i < items.Length(); ++i) {
        if (!InterfacePtr<ITBPageItemData>(items.GetRef(i), IID_ITBPAGEITEMDATA)) continue;
        if (IsButton(items.GetRef(i))) continue;
        tagged.Append(items[i]);
    }
    list = tagged;
    return list.IsEmpty() ? kFalse : kTrue;
}

// Follows button, state and content down the hierarchy and gives up at the first level that does
// not have exactly one child. A button with two states therefore comes back as itself, as does one
// whose single state holds two items. Anything that is no button is returned at once, so resolving
// a plain frame again changes nothing.
UIDRef TBLayoutSelectionSuiteCSB::ResolveButtonUIDRef(const UIDRef& item)
{
    if (!IsButton(item)) return item;
    InterfacePtr<IHierarchy> button(item, IID_IHIERARCHY);
    if (!button || button->GetChildCount() != 1) return item;
    InterfacePtr<IHierarchy> state(button->QueryChild(0));
    if (!state || state->GetChildCount() != 1) return item;
    // The kind of this child is not checked here; GetTargetGraphicFrames asks it for graphic frame
    // data afterwards.
    return UIDRef(item.GetDataBase(), state->GetChildUID(0));
}

// All or nothing: with three items selected and the third a text frame, the answer is kFalse and
// the caller's list keeps its old content, though two items had qualified. The UIDs returned are
// those of the resolved frames, not of the buttons that were selected.
bool16 TBLayoutSelectionSuiteCSB::GetTargetGraphicFrames(UIDList& list) const
{
    InterfacePtr<ILayoutTarget> target(QueryLayoutTarget());
    if (!target) return kFalse;
    const UIDList items = target->GetItemList();
    UIDList frames(items.GetDataBase());
    for (int32 i = 0; i < items.Length(); ++i) {
        const UIDRef frame = ResolveButtonUIDRef(items.GetRef(i));
        InterfacePtr<IGraphicFrameData> data(frame, IID_IGRAPHICFRAMEDATA);
        // A valid text content UID marks a text frame, which disqualifies the selection even while
        // its text is empty.
        if (!data || data->GetTextContentUID().IsValid()) return kFalse;
        frames.Append(frame.GetUID());
    }
    list = frames;
    return list.IsEmpty() ? kFalse : kTrue;
}

bool16 TBLayoutSelectionSuiteCSB::IsOnlyGraphicFramesSelected() const
{
    UIDList frames;
    return GetTargetGraphicFrames(frames);
}

// Accepts two kinds of item: a text column, which leads to its multi-column frame directly, and a
// graphic frame, which leads there through its text content UID. In both cases the story itself
// must be reachable, so a text content UID alone is not enough for kTrue.
bool16 TBLayoutSelectionSuiteCSB::HasTextModel(const UIDRef& item)
{
    if (InterfacePtr<ITextFrameColumn> column(item, IID_ITEXTFRAMECOLUMN); column) {
        InterfacePtr<IMultiColumnTextFrame> frame(column->QueryMultiColumnTextFrame());
        return frame && InterfacePtr<ITextModel>(frame->GetTextModelRef(), IID_ITEXTMODEL) ? kTrue : kFalse;
    }
    InterfacePtr<IGraphicFrameData> data(item, IID_IGRAPHICFRAMEDATA);
    if (!data || !data->GetTextContentUID().IsValid()) return kFalse;
    InterfacePtr<IMultiColumnTextFrame> frame(item.GetDataBase(), data->GetTextContentUID(), IID_IMULTICOLUMNTEXTFRAME);
    return frame && InterfacePtr<ITextModel>(frame->GetTextModelRef(), IID_ITEXTMODEL) ? kTrue : kFalse;
}

// Only the first target is filled; with three frames selected the other two stay as they are. The
// unnamed last parameter, the error text, is never written.
ErrorCode TBLayoutSelectionSuiteCSB::InsertProduct(ITBProject* project, ITBRecord* record, ITBField* field,
                                                   const PMString& content, PMString&) const
{
    UIDList targets;
    if (!GetTargetUIDList(targets)) return kFailure;
    TBAbortableCmdSequenceContext sequence(kFailure);
    sequence.SetName(PMString("0x53500kTBInsertFieldStringKey"));
    try {
        const UIDRef first = targets.GetRef(0);
        // The two pointers form a half-open range over the local variable, that is, a list of
        // exactly one record.
        if (project && record) project->RebuildContentCreationCustomFields(&record, &record + 1);
        // Text frames are served by the text suite when their text is selected.
        if (IsTextBox(first)) {
            // Success has to be set although nothing was placed, since the step would otherwise
            // end as a failure.
            sequence.SetState(kSuccess);
            return kSuccess;
        }
        DownloadURLImageForInsertion(project, record, field);
        Utils<ITBImageFieldImport> importer;
        if (!importer ||
            !importer->ImportPicture(first, project, record, field, nullptr, &content, nullptr, nullptr, 0, nullptr))
            return kFailure;
        // A picture not found is no failure of the import, but nothing was inserted.
        if (!FrameUtils::GetGraphicContent(first).GetDataBase()) return kFailure;
        // The import places the picture; the frame is tagged with the record and field here.
        Utils<ITBCommands> commands;
        // Without a project, record or field no command is made, and the next test fails the step.
        // The picture is already placed by then, so that failure takes it out again: a frame never
        // keeps a picture without its tag.
        InterfacePtr<ICommand> tag(commands && project && record && field
                                       ? commands->QueryTBSetPageItemDataCmd(first, project->GetProjectName(),
                                                                             record->GetUniqueIdentifier(),
                                                                             field->GetName(), 0)
                                       : nullptr);
        if (!tag || commands->ProcessCommand(tag) != kSuccess) return kFailure;
        sequence.SetState(kSuccess);
        return kSuccess;
    } catch (const TBError& error) {
        return TBSelectionSuiteFailure::Report(error);
    }
}

// The frames are checked before the step is opened, so a selection that does not qualify leaves no
// undo step behind.
ErrorCode TBLayoutSelectionSuiteCSB::InsertFieldSpecifier(ITBFieldDefinition* definition) const
{
    InterfacePtr<ILayoutTarget> target(QueryLayoutTarget());
    UIDList frames;
    if (!target || !definition || !GetTargetGraphicFrames(frames)) return kFailure;
    TBAbortableCmdSequenceContext sequence(kFailure);
    // One frame gets the singular step name, two or more the plural. Zero cannot reach this line,
    // because an empty selection has already been refused.
    sequence.SetName(
        PMString(frames.Length() == 1 ? "0x53500kTBTagFrameAsSpecifierKey" : "0x53500kTBTagFramesAsSpecifierKey"));
    try {
        Utils<ITBCommands> commands;
        if (!commands) return kFailure;
        // A frame that cannot be tagged fails the whole step: the frames tagged before it
        // are taken back with it rather than left half done.
        for (int32 i = 0; i < frames.Length(); ++i) {
            InterfacePtr<ICommand> tag(commands->QueryTBSetPageItemDataCmd(ResolveButtonUIDRef(frames.GetRef(i)),
                                                                           definition->GetName(), PMString()));
            if (!tag || commands->ProcessCommand(tag) != kSuccess) return kFailure;
        }
        sequence.SetState(kSuccess);
        return kSuccess;
    } catch (const TBError& error) {
        return TBSelectionSuiteFailure::Report(error);
    }
}

// A versioned document takes the first route and is finished there. An empty selection, a missing
// database or a missing wrapper skips that test and goes on to the idle process, the only route
// that uses `target`.
ErrorCode TBLayoutSelectionSuiteCSB::NewPopulatePageItems(const UIDRef& target, ITBProductGroupWrapper* wrapper)
{
    InterfacePtr<ILayoutTarget> layout(QueryLayoutTarget());
    if (!layout) return kFailure;
    // The dropped items are the new layout selection.
    const UIDList items = layout->GetItemList();
    IDataBase* db = items.GetDataBase();
    try {
        if (!items.IsEmpty() && db && wrapper) {
            InterfacePtr<ITBVersionData> versions(db, db->GetRootUID(), IID_ITBVERSIONDATA);
            if (versions && versions->IsVersioned()) {
                versions->HandleLibraryDrag(items, wrapper);
                return kSuccess;
            }
        }
        Utils<ITBProductPopulation> population;
        // Thrown inside the try block, so a missing service is reported in the same way as an
        // error raised by the population itself.
        if (!population) throw TBError(__FILE__, __LINE__);
        // The unique_ptr owns the process until the task manager has accepted it. If it is
        // refused, the process is destroyed on return; once accepted, release gives up ownership,
        // since deleting it here would leave the manager with a dangling pointer.
        std::unique_ptr<ITBIdleProcess> idler(population->NewLibraryDropProcess(items, wrapper, target));
        if (!TBIdleTaskManager::AddIdler(idler.get())) return kFailure;
        idler.release();
        return kSuccess;
    } catch (const TBError& error) {
        return TBSelectionSuiteFailure::Report(error);
    }
}

REGISTER_IMPLEMENTATION(TBLayoutSelectionSuiteCSB, kTBLayoutSelectionSuiteCSBImpl)
