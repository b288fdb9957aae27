// What a text or cell selection answers about its fields, text, markers and rule field
// data, and its smaller actions: re-marking a field, selecting a field's text or the page
// items related to it, tabular data, copy and repeat, and auto pickup.

#include "TBTextSelectionSuiteCSB.h"

#include "ITBAutoPickup.h"
#include "ITBProductPopulation.h"
#include "ITBProject.h"
#include "ITBTableFill.h"
#include "ITBTabularData.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTagUtils.h"
#include "ITBTextMarkers.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBDocumentFieldUtils.h"
#include "TBError.h"
#include "TBProjectProductField.h"
#include "TBProjectProductFieldString.h"
#include "TBProjectRecordHelper.h"
#include "TBRuleFieldData.h"
#include "TBSelectedFields.h"
#include "TBSelectedFieldsTagProcessor.h"
#include "TBSelectedFieldsTagProcessor2.h"
#include "TBSelectionSuiteFailure.h"
#include "TBTagProcessor.h"
#include "TBTextUtils.h"

#include "base/WideString.h"
#include "database/IDataBase.h"
#include "layout/IFrameList.h"
#include "layout/IMultiColumnTextFrame.h"
#include "layout/ITextFrameColumn.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "tables/ITableModel.h"
#include "tables/ITableSpans.h"
#include "tables/ITableTarget.h"
#include "text/ITextModel.h"
#include "text/TextRange.h"

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// The anchor cells of the selected area, row by row, each cell's text without its end
// character; false when a cell's text cannot be told.
bool ForEachSelectedCell(ITableModel* table, const GridArea& area,
                         const std::function<ErrorCode(int32 start, int32 end)>& visit, ErrorCode& result)
{
    // Without the spans interface each cell is treated as an anchor. The outcome has two channels:
    // a false return means that a cell's text could not be located, while a true return means that
    // result holds the answer.
    InterfacePtr<ITableSpans> spans(table, IID_ITABLESPANS);
    for (const GridAddress& cell : table->GetCellsInArea(area)) {
        if (spans && !spans->IsAnchor(cell)) continue;
        int32 start = 0;
        int32 length = 0;
        if (!TBTextUtils::GetTableCellStartLength(cell, table, start, length)) return false;
        // The end passed on is exclusive and leaves out the cell's end character: start 20 and
        // length 6 give 20 to 25, and an empty cell of length 1 gives 20 to 20.
        result = visit(start, start + length - 1);
        // The visitor's own failure stops the walk but still returns true, so that the caller
        // passes on that error code and not a general one.
        if (result != kSuccess) return true;
    }
    result = kSuccess;
    return true;
}

int32 EndTypeOf(int16 startType)
{
    // The end type is taken to be the value right after its start type, so the order of the
    // enumerators matters. Any other type is returned as it is, and both markers then get the same
    // type.
    return startType == ITBTagBoundsAttrData::eFieldStart || startType == ITBTagBoundsAttrData::eSpecifierStart ||
                   startType == ITBTagBoundsAttrData::eLockedFieldStart
               ? startType + 1
               : startType;
}

}  // namespace

bool16 TBTextSelectionSuiteCSB::CanGetSelectedFields() const
{
    InterfacePtr<ITableTarget> cells(this, IID_ITABLETARGET);
    InterfacePtr<ITableModel> table(QueryTableModel());
    // This tells only whether the selection is of a kind that can be asked; it does not look for
    // fields, so the list may still turn out empty.
    if (table && cells && cells->GetRange().GetRowCount() >= 1) return kTrue;
    return InterfacePtr<ITextModel>(QueryTextModel()) ? kTrue : kFalse;
}

ErrorCode TBTextSelectionSuiteCSB::GetSelectedFields(const PMString& projectName,
                                                    K2Vector<TBProjectProductField>& fields) const
{
    // The list is emptied before anything can fail, so a failure for want of a story or table does
    // not leave old fields in it. The helpers below only add to the list and rely on this.
    fields.clear();
    if (InterfacePtr<ITextModel> story(QueryTextModel()); story)
        return GetSelectedFieldsFromTextSelection(projectName, fields, story, GetTextRange());
    if (InterfacePtr<ITableModel> table(QueryTableModel()); table)
        return GetSelectedFieldsFromTable(projectName, fields);
    return kFailure;
}

ErrorCode TBTextSelectionSuiteCSB::GetSelectedFieldsFromTable(const PMString& projectName,
                                                             K2Vector<TBProjectProductField>& fields) const
{
    InterfacePtr<ITableTarget> cells(this, IID_ITABLETARGET);
    InterfacePtr<ITableModel> table(QueryTableModel());
    InterfacePtr<ITextModel> story(table ? TBTextUtils::QueryTextModelForTableModel(table) : nullptr);
    if (!cells || !story) return kFailure;
    ErrorCode result = kSuccess;
    const bool read = ForEachSelectedCell(table, cells->GetRange(), [&](int32 start, int32 end) {
        return GetSelectedFieldsFromTextSelection(projectName, fields, story, RangeData(start, end));
    }, result);
    // When a cell could not be located, result may still hold the success of the cell before, so
    // it is not used.
    return read ? result : kFailure;
}

ErrorCode TBTextSelectionSuiteCSB::GetSelectedFieldsFromTextSelection(const PMString& projectName,
                                                                     K2Vector<TBProjectProductField>& fields,
                                                                     ITextModel* story, const RangeData& range) const
{
    // A caret on a field's start marker holds no field.
    if (TBDocumentFieldUtils::GetMarkerCharType(story, range.Start()) == ITBTagBoundsAttrData::eFieldStart &&
        TBDocumentFieldUtils::GetMarkerCharType(story, range.End()) == ITBTagBoundsAttrData::eFieldStart)
        return kSuccess;
    int32 start = 0;
    int32 end = 0;
    // A range that yields no whole field is no error: the list stays as it is and the table walk
    // goes on to the next cell.
    if (!TBSelectedFields::WidenToWholeFields(story, range, start, end)) return kSuccess;
    TBSelectedFieldsTagProcessor collector(fields);
    // The walk is given the last position and not the exclusive end: a widened range of 10 to 20
    // is passed as 10 and 19.
    TBTextUtils::ProcessTextModelRange(story, start, end - 1, &collector, TBTextUtils::eAllButTablesInsideFields);
    // For a table this runs after each cell on everything gathered so far, not just on the fields
    // of that cell.
    KeepEachFieldOnce(fields, projectName);
    return kSuccess;
}

ErrorCode TBTextSelectionSuiteCSB::GetSelectedFields(K2Vector<TBProjectProductFieldString>& fields) const
{
    fields.clear();
    InterfacePtr<ITextModel> story(QueryTextModel());
    if (story) {
        GetSelectedFieldStringsFromTextSelection(fields, story, GetTextRange());
        return kSuccess;
    }
    InterfacePtr<ITableTarget> cells(this, IID_ITABLETARGET);
    InterfacePtr<ITableModel> table(QueryTableModel());
    InterfacePtr<ITextModel> cellStory(table ? TBTextUtils::QueryTextModelForTableModel(table) : nullptr);
    if (!cells || !cellStory) return kFailure;
    ErrorCode result = kSuccess;
    const bool read = ForEachSelectedCell(table, cells->GetRange(), [&](int32 start, int32 end) {
        GetSelectedFieldStringsFromTextSelection(fields, cellStory, RangeData(start, end));
        // The visitor cannot fail, so the one failure left in the table walk is a cell whose text
        // cannot be located.
        return kSuccess;
    }, result);
    return read ? result : kFailure;
}

void TBTextSelectionSuiteCSB::GetSelectedFieldStringsFromTextSelection(K2Vector<TBProjectProductFieldString>& fields,
                                                                      ITextModel* story, const RangeData& range)
{
    int32 start = 0;
    int32 end = 0;
    if (!TBSelectedFields::WidenToWholeFields(story, range, start, end)) return;
    TBSelectedFieldsTagProcessor2 collector;
    TBTextUtils::ProcessTextModelRange(story, start, end - 1, &collector, TBTextUtils::eAllButTablesInsideFields);
    // The collector keeps three parallel lists, where index i in each belongs to the same field.
    // Nothing is reduced afterwards, so whatever the collector holds twice is also returned twice.
    for (size_t i = 0; i < collector.GetFieldNames().size(); ++i)
        fields.push_back(TBProjectProductFieldString(collector.GetProjectNames()[i], collector.GetRecordKeys()[i],
                                                     collector.GetFieldNames()[i]));
}

ErrorCode TBTextSelectionSuiteCSB::GetSelectedText(PMString& text, InDesign::TextRange* range) const
{
    InterfacePtr<ITextModel> story(QueryTextModel());
    if (!story) return kFailure;
    const RangeData selected = GetTextRange();
    // The range is optional and is filled before the text is read, so it is set even when reading
    // the content then fails.
    if (range) *range = InDesign::TextRange(story, selected);
    std::unique_ptr<WideString> content(TBTextUtils::GetTextContent(story, selected.Start(), selected.Length(), 0));
    if (!content) return kFailure;
    text = PMString(*content);
    // This is document text, not a string key, so it must not be looked up for translation when
    // shown.
    text.SetTranslatable(kFalse);
    return kSuccess;
}

ErrorCode TBTextSelectionSuiteCSB::GetMarkerAttribute(int16& type, PMString& projectName, PMString& key,
                                                     PMString& fieldName) const
{
    InterfacePtr<ITextModel> story(QueryTextModel());
    if (!story) return kFailure;
    InterfacePtr<ITBTagBoundsAttrData> marker(TBTextUtils::QueryBoundsData(story, GetTextRange().Start()));
    // Without a marker at the start of the selection the four out parameters keep their old values
    // and the answer is still success, so the caller has to give them initial values.
    if (marker) {
        type = marker->GetType();
        projectName = marker->GetProjectName();
        key = marker->GetUniqueIdentifier();
        fieldName = marker->GetFieldName();
    }
    return kSuccess;
}

// Both markers of the field at the caret take the new names in one step, and the placed
// counts move from the old field to the new one; a marker that cannot be re-marked leaves
// the field as it was and answers 1.
ErrorCode TBTextSelectionSuiteCSB::SetMarkerAttribute(int16 type, const PMString& projectName, const PMString& key,
                                                     const PMString& fieldName) const
{
    InterfacePtr<ITextModel> story(QueryTextModel());
    Utils<ITBTextMarkers> markers;
    if (!story || !markers) return kFailure;
    int32 start = GetTextRange().Start();
    InterfacePtr<ITBTagBoundsAttrData> marker(TBTextUtils::QueryBoundsData(story, start));
    if (!marker || !marker->IsMarkerTypeSpecified()) return kFailure;
    ITBTagBoundsAttrData* partner = nullptr;
    int32 end = start;
    // The caret may be on either marker. From a start marker the search goes forwards to the last
    // character of the story, from an end marker backwards to position 0; in both cases end
    // receives the partner's position.
    const bool found = marker->IsStartMarker()
                           ? TBTextUtils::WalkForwardsFindEndMarker(nullptr, story, start + 1, story->TotalLength() - 1,
                                                                    marker, end, partner)
                           : TBTextUtils::WalkBackwardsFindStartMarker(nullptr, story, start - 1, 0, marker, end,
                                                                       partner);
    // The partner is put into an InterfacePtr before the result is tested, so that it is released
    // on the failure path as well.
    InterfacePtr<ITBTagBoundsAttrData> partnerHeld(partner);
    if (!found) return kFailure;
    // From here on start is the lower position whichever marker the caret was on. With the caret
    // on an end marker at 30 and its partner at 12, the swap gives start 12 and end 30.
    if (!marker->IsStartMarker()) std::swap(start, end);
    // The form with an interface ID takes a reference of its own, so oldStart can be released
    // independently of marker and partnerHeld.
    InterfacePtr<ITBTagBoundsAttrData> oldStart(marker->IsStartMarker() ? marker.get() : partner, IID_ITBTAGBOUNDSATTRDATA);
    // The old values are copied before the markers are changed, because the count for the old
    // field is lowered only after both markers carry the new names.
    const int16 oldType = oldStart->GetType();
    const PMString oldProject = oldStart->GetProjectName();
    const PMString oldKey = oldStart->GetUniqueIdentifier();
    const PMString oldField = oldStart->GetFieldName();

    TBAbortableCmdSequenceContext sequence(kFailure);
    const auto startType = static_cast<ITBTagBoundsAttrData::eBoundsType>(type);
    const auto endType = static_cast<ITBTagBoundsAttrData::eBoundsType>(EndTypeOf(type));
    if (!markers->ApplyCharAttribute(story, start, startType, projectName, key, fieldName, 0, 1) ||
        !markers->ApplyCharAttribute(story, end, endType, projectName, key, fieldName, 0, 1))
        return kFailure;
    // A field counts as placed whether locked or not: locking it in place moves no count.
    const auto placed = [](int16 markerType) {
        return markerType == ITBTagBoundsAttrData::eFieldStart || markerType == ITBTagBoundsAttrData::eLockedFieldStart;
    };
    IDataBase* db = story->GetUIDRef().GetDataBase();
    // Old and new type are judged separately. Changing a specifier into a field only raises the
    // new count, the reverse only lowers the old one, and locking a field under the same names
    // does both, for a net change of zero.
    if (placed(oldType)) TBTagProcessor::DecrementPlacedCountViaCommand(db, oldProject, oldKey, oldField, nullptr);
    if (placed(type)) TBTagProcessor::IncrementPlacedCountViaCommand(db, projectName, key, fieldName, nullptr);
    sequence.SetState(kSuccess);
    return kSuccess;
}

bool16 TBTextSelectionSuiteCSB::CanSelectTextBetweenMarkers() const
{
    InterfacePtr<ITextModel> story(QueryTextModel());
    if (!story) return kFalse;
    const RangeData range = GetTextRange();
    if (!TBTextUtils::IsPositionInsideOfTag(story, range.Start())) return kFalse;
    int32 end = range.Start();
    TBTextUtils::MovePositionToEndOfTag(story, end);
    // The selection may reach one position beyond where the walk to the field's end stops: if that
    // is 20, a selection ending at 21 is still accepted and one ending at 22 is not.
    return end >= range.End() - 1 ? kTrue : kFalse;
}

ErrorCode TBTextSelectionSuiteCSB::SelectTextBetweenMarkers() const
{
    InterfacePtr<ITextModel> story(QueryTextModel());
    if (!story) return kFailure;
    RangeData range = GetTextRange();
    TBTextUtils::FixupTextSelection(story, range);
    // The widened range includes one marker at each end, which the selection must leave out: start
    // 10 and length 8 become 11 and 6. Length 3 is the least that holds a character between the
    // markers; anything shorter leaves the selection unchanged and still answers success.
    if (range.Length() >= 3) TBTextUtils::SelectText(story->GetUIDRef(), range.Start() + 1, range.Length() - 2);
    return kSuccess;
}

bool16 TBTextSelectionSuiteCSB::CanGetFieldData() const
{
    return InterfacePtr<ITextModel>(QueryTextModel()) ? kTrue : kFalse;
}

ErrorCode TBTextSelectionSuiteCSB::GetFieldData(TBRuleFieldData& data, PMString& projectName, PMString& key,
                                               PMString& fieldName, InDesign::TextRange& range) const
{
    // The names are cleared first, so empty names tell the caller that no field was found. The
    // return value does not, since it is success in that case too.
    projectName.clear();
    key.clear();
    fieldName.clear();
    InterfacePtr<ITextModel> story(QueryTextModel());
    Utils<ITBTextMarkers> markers;
    if (!story || !markers) return kSuccess;
    RangeData widened = GetTextRange();
    TBTextUtils::FixupTextSelection(story, widened);
    range = InDesign::TextRange(story, widened);
    InterfacePtr<ITBTagBoundsAttrData> marker(TBTextUtils::QueryBoundsData(story, widened.Start()));
    // The names are taken only from a start marker, while the rule data below is read from the
    // widened start in any case.
    if (marker && marker->IsStartMarker()) {
        projectName = marker->GetProjectName();
        key = marker->GetUniqueIdentifier();
        fieldName = marker->GetFieldName();
    }
    data.SetFromString(markers->GetAdditionalMarkerData(story, widened.Start()));
    return kSuccess;
}

ErrorCode TBTextSelectionSuiteCSB::SetFieldData(const TBRuleFieldData& data) const
{
    InterfacePtr<ITextModel> story(QueryTextModel());
    Utils<ITBTextMarkers> markers;
    if (!story || !markers) return kFailure;
    RangeData widened = GetTextRange();
    TBTextUtils::FixupTextSelection(story, widened);
    // Data with neither a rule name nor a command is stored as an empty string. It is written at
    // the same widened start that GetFieldData reads from, so the two must go on finding that
    // position in the same way.
    const bool hasData = !data.GetRuleName().IsEmpty() || data.HasCommand();
    const PMString text = hasData ? data.GetAsString() : PMString();
    // A refused change is reported, not taken for done.
    return markers->SetAdditionalMarkerData(story, widened.Start(), text) == kSuccess ? kSuccess : kFailure;
}

ErrorCode TBTextSelectionSuiteCSB::InsertTabularData(ITBTabularData* data) const
{
    InterfacePtr<ITextModel> story(QueryTextModel());
    if (!story || !data) return kFailure;
    try {
        const RangeData range = GetTextRange();
        // The new content replaces the selection. Deleting from range.Start() onwards leaves that
        // position valid for the insertion below, and a bare caret skips this step.
        if (!range.IsEmpty() && !TBTextUtils::DeleteText(story, range.Start(), range.Length())) return kFailure;
        // A single value goes into the text directly; a table is created only for more than one
        // cell.
        if (data->ColCount() == 1 && data->RowCount() == 1) {
            ITBTabularData::ICell* cell = data->GetCell(0, 0);
            return cell ? cell->InsertContent(data, story, range.Start()) : kFailure;
        }
        InterfacePtr<ITableModel> table(data->QueryNewTable(story, range.Start()));
        if (!table) return kFailure;
        int32 populated = 0;
        data->PopulateTable(table, nullptr, 1, populated);
        return kSuccess;
    } catch (const TBError& error) {
        return TBSelectionSuiteFailure::Report(error);
    }
}

bool16 TBTextSelectionSuiteCSB::CanCopyAndRepeat() const
{
    InterfacePtr<ITableTarget> cells(this, IID_ITABLETARGET);
    InterfacePtr<ITableModel> table(QueryTableModel());
    InterfacePtr<ITextModel> story(QueryTextModel());
    // Cells can be repeated only when there is no text story, the same split that CopyAndRepeat
    // makes. A text selection must hold at least one character and also pass CanInsertProduct.
    if (table && cells && cells->GetRange().GetRowCount() >= 1 && !story) return kTrue;
    return story && !GetTextRange().IsEmpty() && CanInsertProduct() ? kTrue : kFalse;
}

ErrorCode TBTextSelectionSuiteCSB::CopyAndRepeat(ITBProductGroupWrapper* wrapper) const
{
    try {
        InterfacePtr<ITextModel> story(QueryTextModel());
        InterfacePtr<ITableTarget> cells(this, IID_ITABLETARGET);
        InterfacePtr<ITableModel> table(QueryTableModel());
        if (table && cells && !story) {
            const GridArea area = cells->GetRange();
            Utils<ITBTableFill> fill;
            if (!fill) throw TBError(__FILE__, __LINE__);
            // Both ranges take a first index and a count, not a last index: an area starting at
            // row 2 with three rows gives RowRange(2, 3), which covers rows 2 to 4.
            return fill->FillDown(table, RowRange(area.Top(), area.GetRowCount()),
                                  ColRange(area.Left(), area.GetColCount()), wrapper);
        }
        if (!story) return kFailure;
        Utils<ITBProductPopulation> population;
        // A missing utility is thrown as an error so that it goes through the same reporting as
        // errors raised during the work itself.
        if (!population) throw TBError(__FILE__, __LINE__);
        return population->CopyAndRepeat(InDesign::TextRange(story, GetTextRange()), wrapper);
    } catch (const TBError& error) {
        return TBSelectionSuiteFailure::Report(error);
    }
}

bool16 TBTextSelectionSuiteCSB::CanAutoPickup() const
{
    InterfacePtr<ITextModel> story(QueryTextModel());
    // The empty and locked tests are made only here; AutoPickup does not repeat them, so this has
    // to be asked first.
    return story && !GetTextRange().IsEmpty() && !TBTextUtils::IsTextModelLocked(story) ? kTrue : kFalse;
}

ErrorCode TBTextSelectionSuiteCSB::AutoPickup(ITBProject* project, const PMString& pickupText1,
                                             const PMString& pickupText2, int16 flag) const
{
    TBAbortableCmdSequenceContext sequence(kFailure);
    sequence.SetName(PMString("0x53500kTBAutoPickupActionTextKey"));
    try {
        InterfacePtr<ITBAutoPickup> pickup(QueryAutoPickup(kFalse));
        InterfacePtr<ITextModel> story(QueryTextModel());
        // Returning here leaves the sequence in its initial failed state, as does an exception
        // from the pickup.
        if (!pickup || !project || !story) return kFailure;
        // A pickup stopped part-way keeps what it did (the user was told): one step to undo.
        const ErrorCode result = pickup->Pickup(pickupText1, pickupText2, flag, project, story, GetTextRange());
        sequence.SetState(kSuccess);
        return result;
    } catch (const TBError& error) {
        return TBSelectionSuiteFailure::Report(error);
    }
}

ErrorCode TBTextSelectionSuiteCSB::AutoPickupPrototype(PMString& prototype) const
{
    try {
        InterfacePtr<ITBAutoPickup> pickup(QueryAutoPickup(kTrue));
        InterfacePtr<ITextModel> story(QueryTextModel());
        // If the pickup or the story is missing, the prototype text is left as the caller passed
        // it and the answer is still success.
        if (pickup && story) pickup->PickupPrototype(story, GetTextRange(), prototype);
    } catch (const TBError& error) {
        TBSelectionSuiteFailure::Report(error);
    }
    return kSuccess;
}

ErrorCode TBTextSelectionSuiteCSB::SelectRelated() const
{
    Utils<ITBTagUtils> tags;
    if (!tags) return kFailure;
    try {
        if (InterfacePtr<ITextModel> story(QueryTextModel()); story) {
            InterfacePtr<IFrameList> frames(story->QueryFrameList());
            // Each step from the caret's column to its text frame yields null when the one before
            // did, so a break anywhere in the chain ends as kInvalidUID and one test is enough.
            InterfacePtr<ITextFrameColumn> column(
                frames ? TBTextUtils::QueryParcelContaining(story, GetTextRange().Start()) : nullptr);
            InterfacePtr<IMultiColumnTextFrame> frame(column ? column->QueryMultiColumnTextFrame() : nullptr);
            const UID item = frame ? TBTextUtils::FindMultColParentFrameUID(::GetUIDRef(frame)) : kInvalidUID;
            if (!item.IsValid()) return kFailure;
            tags->SelectRelated(UIDList(UIDRef(story->GetUIDRef().GetDataBase(), item)));
            return kSuccess;
        }
        if (InterfacePtr<ITableModel> table(QueryTableModel()); table) {
            InterfacePtr<ITextModel> cells(TBTextUtils::QueryTextModelForTableModel(table));
            InterfacePtr<IFrameList> frames(cells ? cells->QueryFrameList() : nullptr);
            if (!frames) return kSuccess;
            // The count is checked before frame 0 is asked for. That first frame of the table's
            // story stands for the table, whichever frame shows the selected cells.
            if (frames->GetFrameCount() < 1) return kFailure;
            tags->SelectRelated(UIDList(UIDRef(cells->GetUIDRef().GetDataBase(), frames->GetNthFrameUID(0))));
            return kSuccess;
        }
        // A selection that is neither text nor table has nothing related to select, which counts
        // as success.
        return kSuccess;
    } catch (const TBError& error) {
        return TBSelectionSuiteFailure::Report(error);
    }
}
