// Selected frames marked up as a field, their text picked up into fields, and their story
// copied and repeated once per product.

#include "TBLayoutSelectionSuiteCSB.h"

#include "ITBAutoPickup.h"
#include "ITBCommands.h"
#include "ITBField.h"
#include "ITBPageItemData.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProductPopulation.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBTextUtils.h"
#include "TBTextUtils.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBError.h"
#include "TBSelectionSuiteFailure.h"
#include "TBUpdateListFromDocumentTagProcessor.h"

#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IMultiColumnTextFrame.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "selection/ILayoutTarget.h"
#include "tables/ITableFrame.h"
#include "tables/ITableModel.h"
#include "tables/TablesIDs.h"
#include "text/IItemStrand.h"
#include "text/TextIDs.h"
#include "text/ITextModel.h"
#include "text/TextRange.h"

namespace {

// Both pickup texts must equal this word to select the table pickup in PickupFromFrames; if only
// one of them does, the ordinary pickup runs with the texts as given.
const char* const kCustomerPickupKeyword = "Brightwickpickup";

// The story a text frame shows (one reference); null for other items or without one.
ITextModel* QueryStoryOfFrame(const UIDRef& item)
{
    InterfacePtr<IGraphicFrameData> data(item, IID_IGRAPHICFRAMEDATA);
    if (!data || !data->GetTextContentUID().IsValid()) return nullptr;
    // The graphic frame holds only the UID of its text content. That UID is looked up in the
    // item's own database to get the multi-column frame, which knows the story.
    InterfacePtr<IMultiColumnTextFrame> frame(item.GetDataBase(), data->GetTextContentUID(), IID_IMULTICOLUMNTEXTFRAME);
    if (!frame) return nullptr;
    InterfacePtr<ITextModel> story(frame->GetTextModelRef(), IID_ITEXTMODEL);
    return story.forget();
}

}  // namespace

// Reduces the wrapper to a single field, the first selected one of its first selected product, and
// passes it to the overload below. Further selected fields are ignored, and so is the unnamed
// second parameter.
ErrorCode TBLayoutSelectionSuiteCSB::MarkupAsField(ITBProductGroupWrapper* wrapper, int16) const
{
    ITBProductGroupWrapper* product = wrapper ? wrapper->FindFirstSelectedWrapper() : nullptr;
    if (!product || product->CountSelectedFields() == 0) return kFailure;
    const int32 index = product->GetNthSelectedFieldIndex(0);
    // Must come before the cast: an index of -1 would turn into 4294967295 as uint32 and be used
    // as a field position.
    if (index < 0) return kFailure;
    const auto at = static_cast<uint32>(index);
    ITBRecord* record = product->GetRecordForFieldByIndex(at);
    ITBField* field = product->GetFieldByIndex(at);
    ITBProject* project = product->GetProjectForFieldByIndex(at);
    if (!record || !field || !project) return kFailure;
    // The 1 asks for the path of the frame's picture to be written back into the field after
    // tagging.
    return MarkupAsField(project, record, field, 1);
}

// The step is opened before the arguments are checked, so every refusal below leaves through it in
// its failed state. Only the first selected item is marked up, however many are selected.
ErrorCode TBLayoutSelectionSuiteCSB::MarkupAsField(ITBProject* project, ITBRecord* record, ITBField* field,
                                                   int16 updateField) const
{
    TBAbortableCmdSequenceContext sequence(kFailure);
    sequence.SetName(PMString("0x53500kTBMarkupFieldTextKey"));
    try {
        if (!project || !record || !field || !field->GetFieldDefinition()) return kFailure;
        InterfacePtr<ILayoutTarget> target(QueryLayoutTarget());
        // A missing target is turned into an empty list, so one test covers both no target and
        // nothing selected.
        const UIDList items = target ? target->GetItemList() : UIDList();
        if (items.IsEmpty()) return kFailure;
        const UIDRef item = items.GetRef(0);
        Utils<ITBCommands> commands;
        if (!commands) return kFailure;
        // The tag command counts the placement itself (and takes the count from a field the
        // frame showed before): a count of its own on top would count the frame twice.
        InterfacePtr<ICommand> tag(commands->QueryTBSetPageItemDataCmd(
            item, project->GetProjectName(), record->GetUniqueIdentifier(), field->GetName(), 0));
        if (!tag || commands->ProcessCommand(tag) != kSuccess) return kFailure;
        // The write-back runs inside the same step as the tagging, so a TBError raised here also
        // takes the tag back. Values other than 1 only tag the frame.
        if (updateField == 1) {
            TBUpdateListFromDocumentTagProcessor writeBack;
            writeBack.UpdateFieldFromPictureContent(project, record, field, item);
        }
        sequence.SetState(kSuccess);
        return kSuccess;
    } catch (const TBError& error) {
        return TBSelectionSuiteFailure::Report(error);
    }
}

// Asks only whether something is selected. AutoPickup applies the narrower filter of
// GetTargetUIDList and answers kFailure when no item passes it.
bool16 TBLayoutSelectionSuiteCSB::CanAutoPickup() const
{
    InterfacePtr<ILayoutTarget> target(QueryLayoutTarget());
    return target && !target->GetItemList().IsEmpty() ? kTrue : kFalse;
}

// Unlike the mark-up above, this keeps partial results. Each target is picked up on its own and a
// failure does not stop the loop: if the second of three frames fails, the first and third keep
// their fields and the method returns kFailure.
ErrorCode TBLayoutSelectionSuiteCSB::AutoPickup(ITBProject* project, const PMString& pickupText1,
                                                const PMString& pickupText2, int16 flag) const
{
    UIDList targets;
    if (!GetTargetUIDList(targets)) return kFailure;
    TBAbortableCmdSequenceContext sequence(kFailure);
    sequence.SetName(PMString("0x53500kTBMarkupFieldTextKey"));
    try {
        if (!project) return kFailure;
        ErrorCode result = kSuccess;
        for (int32 i = 0; i < targets.Length(); ++i)
            if (PickupFromFrames(UIDList(targets.GetRef(i)), project, pickupText1, pickupText2, flag) != kSuccess)
                result = kFailure;
        // Set whatever `result` holds, because a failed state would roll back the frames that were
        // picked up. Only a missing project or a TBError leaves the step as failed.
        sequence.SetState(kSuccess);
        return result;
    } catch (const TBError& error) {
        return TBSelectionSuiteFailure::Report(error);
    }
}

// Opens no undo step of its own; AutoPickup calls it inside its step, and another caller has to
// provide one if the changes should be undone together.
ErrorCode TBLayoutSelectionSuiteCSB::PickupFromFrames(const UIDList& frames, ITBProject* project,
                                                      const PMString& pickupText1, const PMString& pickupText2,
                                                      int16 flag) const
{
    // The flag keeps the word from being looked up as a translatable string key, so the comparison
    // uses the literal text.
    const PMString keyword(kCustomerPickupKeyword, PMString::kDontTranslateDuringCall);
    if (pickupText1 == keyword && pickupText2 == keyword) {
        Brightwick_Pickup(frames, project);
        return kSuccess;
    }
    InterfacePtr<ITBAutoPickup> pickup(QueryAutoPickup(kFalse));
    if (!pickup) return kFailure;
    ErrorCode result = kSuccess;
    for (int32 i = 0; i < frames.Length(); ++i) {
        // Frames without tag data, and those without a story further down, are passed over and do
        // not count as failures. A list made up of such frames therefore returns kSuccess.
        if (!InterfacePtr<ITBPageItemData>(frames.GetRef(i), IID_ITBPAGEITEMDATA)) continue;
        // The range below is taken from the story, not from the frame: a TotalLength of 12 gives 0
        // to 11, which leaves out the character at index 11. A story holding nothing but its final
        // character gives the empty range 0 to 0.
        InterfacePtr<ITextModel> story(QueryStoryOfFrame(frames.GetRef(i)));
        if (!story) continue;
        // The whole story but its final character, whichever part the frame shows.
        if (pickup->Pickup(pickupText1, pickupText2, flag, project, story, RangeData(0, story->TotalLength() - 1)) !=
            kSuccess)
            result = kFailure;
    }
    return result;
}

// Goes from each frame to its story and from there to all tables GetStoryTables finds, so a table
// is handled even if it is shown in another frame of that story. It returns no result, and
// PickupFromFrames answers kSuccess after calling it.
void TBLayoutSelectionSuiteCSB::Brightwick_Pickup(const UIDList& frames, ITBProject* project) const
{
    InterfacePtr<ITBAutoPickup> pickup(QueryAutoPickup(kFalse));
    Utils<ITBTextUtils> text;
    if (!pickup || !text) return;
    for (int32 i = 0; i < frames.Length(); ++i) {
        if (!InterfacePtr<ITBPageItemData>(frames.GetRef(i), IID_ITBPAGEITEMDATA)) continue;
        InterfacePtr<ITextModel> story(QueryStoryOfFrame(frames.GetRef(i)));
        if (!story) continue;
        UIDList tables(story->GetUIDRef().GetDataBase());
        if (!TBTextUtils::GetStoryTables(story, tables)) continue;
        for (int32 t = 0; t < tables.Length(); ++t) {
            InterfacePtr<ITableModel> table(tables.GetRef(t), IID_ITABLEMODEL);
            if (!table) return;
            // Body rows only, across all columns, so header and footer rows are left out. The ends
            // of the grid area lie one past the last row and column: body rows starting at 1 with
            // a count of 4, and columns starting at 0 with a count of 3, give the area (1, 0, 5,
            // 3).
            const RowRange rows = table->GetBodyRows();
            const ColRange cols = table->GetTotalCols();
            text->DoBrightwickPickup_SingleTable(
                table, GridArea(rows.start, cols.start, rows.start + rows.count, cols.start + cols.count), project);
        }
    }
}

// The first story met becomes the reference and the others must match it. Three linked frames of
// one story pass; a picture frame among them, or a text frame of a second story, fails the whole
// selection.
bool16 TBLayoutSelectionSuiteCSB::CanCopyAndRepeat() const
{
    InterfacePtr<ILayoutTarget> target(QueryLayoutTarget());
    if (!target) return kFalse;
    const UIDList items = target->GetItemList();
    UIDRef shown;
    for (int32 i = items.Length() - 1; i >= 0; --i) {
        InterfacePtr<ITextModel> story(QueryStoryOfFrame(items.GetRef(i)));
        if (!story) return kFalse;
        // The null reference means that no story has been seen yet, which is the case only in the
        // first pass of the loop.
        if (shown == UIDRef::gNull)
            shown = story->GetUIDRef();
        else if (story->GetUIDRef() != shown)
            return kFalse;
    }
    return items.IsEmpty() ? kFalse : kTrue;
}

// Works from the last selected item alone and does not compare stories again; that all items share
// one story is what CanCopyAndRepeat establishes beforehand. No undo step is opened here.
ErrorCode TBLayoutSelectionSuiteCSB::CopyAndRepeat(ITBProductGroupWrapper* wrapper) const
{
    InterfacePtr<ILayoutTarget> target(QueryLayoutTarget());
    const UIDList items = target ? target->GetItemList() : UIDList();
    if (items.IsEmpty()) return kFailure;
    const UIDRef last = items.GetRef(items.Length() - 1);
    InterfacePtr<IGraphicFrameData> data(last, IID_IGRAPHICFRAMEDATA);
    // A last item that is no text frame ends the call with success and nothing copied, whereas a
    // text frame whose story cannot be reached is a failure.
    if (!data || !data->GetTextContentUID().IsValid()) return kSuccess;
    InterfacePtr<ITextModel> story(QueryStoryOfFrame(last));
    if (!story) return kFailure;
    try {
        Utils<ITBProductPopulation> population;
        if (!population) throw TBError(__FILE__, __LINE__);
        // The text repeated is the whole story without its final character, even if the selected
        // frame shows only part of it: a TotalLength of 50 gives the range 0 to 49.
        return population->CopyAndRepeat(InDesign::TextRange(story, 0, story->TotalLength() - 1), wrapper);
    } catch (const TBError& error) {
        return TBSelectionSuiteFailure::Report(error);
    }
}
