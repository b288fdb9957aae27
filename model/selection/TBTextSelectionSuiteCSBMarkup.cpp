// Marking selected text and table cells up as fields.

#include "TBTextSelectionSuiteCSB.h"

#include "ITBCommands.h"
#include "ITBField.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextMarkers.h"
#include "ITBTextUtils.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBError.h"
#include "TBRefCountedList.h"
#include "TBSelectionSuiteFailure.h"
#include "TBTextUtils.h"
#include "TBUpdateListFromDocumentTagProcessor.h"

#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "selection/ITextTarget.h"
#include "tables/ITableModel.h"
#include "tables/ITableSpans.h"
#include "tables/ITableTarget.h"
#include "text/IAttributeStrand.h"
#include "text/ITextModel.h"
#include "text/TextIDs.h"

#include <memory>

namespace {

// Whether the character carries a field or record marker's attribute, whatever it is.
bool CarriesMarkerForMarkup(ITextModel* story, int32 position)
{
    // The strand comes back with a reference already counted for the caller, so it goes straight
    // into an InterfacePtr, which releases it on each way out.
    InterfacePtr<IAttributeStrand> chars(
        static_cast<IAttributeStrand*>(story->QueryStrand(kCharAttrStrandBoss, IID_IATTRIBUTESTRAND)));
    if (!chars) return false;
    InterfacePtr<IPMUnknown> field(
        chars->QueryAttributeByClass(position, 1, kTBTagBoundsAttrBoss, IID_ITBTAGBOUNDSATTRDATA));
    InterfacePtr<IPMUnknown> record(
        chars->QueryAttributeByClass(position, 1, kTBRecordMarkerAttrBoss, IID_ITBRECORDMARKERATTRDATA));
    return field || record;
}

// Text to be marked up must hold no field and no record: their markers would end up inside
// the new field.
bool RangeHoldsMarkersForMarkup(ITextModel* story, const RangeData& range)
{
    if (TBTextUtils::RangeContainsTags(story, range)) return true;
    // The end is exclusive: a range of 10 to 13 looks at positions 10, 11 and 12, and an empty
    // range looks at none. The cheaper zero-width test comes first, so attributes are queried only
    // for characters that could be markers.
    for (int32 p = range.Start(); p < range.End(); ++p)
        if (TBTextUtils::IsZeroWidthNoBreakChar(story, p) && CarriesMarkerForMarkup(story, p)) return true;
    return false;
}

// The record, field and project of the product's n-th selected field; false when any is missing.
bool ResolveSelectedFieldForMarkup(ITBProductGroupWrapper* product, int32 n, ITBProject*& project, ITBRecord*& record,
                                   ITBField*& field)
{
    const int32 index = product->GetNthSelectedFieldIndex(n);
    // A negative index has to be caught before the cast, since -1 would turn into 4294967295 as an
    // unsigned index.
    if (index < 0) return false;
    const uint32 at = static_cast<uint32>(index);
    record = product->GetRecordForFieldByIndex(at);
    field = product->GetFieldByIndex(at);
    project = product->GetProjectForFieldByIndex(at);
    // All three out parameters have been written by now, even when one of them is null, so a
    // caller may use them only after a true answer.
    return record && field && project;
}

}  // namespace

bool16 TBTextSelectionSuiteCSB::IsCursorInsideOfTag() const
{
    InterfacePtr<ITextModel> story(QueryTextModel());
    if (!story || TBTextUtils::IsTextModelLocked(story)) return kFalse;
    const RangeData range = GetTextRange();
    // Either end inside a field is enough. A selection that encloses a whole field with both ends
    // outside it is not noticed here; RangeHoldsMarkersForMarkup covers that case. A false answer
    // also stands for a missing or locked story.
    return TBTextUtils::IsPositionInsideOfTag(story, range.Start()) ||
                   TBTextUtils::IsPositionInsideOfTag(story, range.End())
               ? kTrue
               : kFalse;
}

ErrorCode TBTextSelectionSuiteCSB::MarkupAsField(ITBProductGroupWrapper* wrapper, int16 firstCellOnly) const
{
    // The sequence counts as failed until SetState is reached, so an exception thrown while
    // marking up leaves it failed.
    TBAbortableCmdSequenceContext sequence(kFailure);
    sequence.SetName(PMString("0x53500kTBMarkupFieldTextKey"));
    try {
        InterfacePtr<ITextModel> story(QueryTextModel());
        // A text selection takes precedence over a table selection, and firstCellOnly has a
        // meaning only for the latter.
        const ErrorCode result =
            story ? MarkupAsFieldTextSelection(wrapper) : MarkupAsFieldTableSelection(wrapper, firstCellOnly);
        sequence.SetState(result);
        return result;
    } catch (const TBError& error) {
        return TBSelectionSuiteFailure::Report(error);
    }
}

ErrorCode TBTextSelectionSuiteCSB::MarkupAsFieldTextSelection(ITBProductGroupWrapper* wrapper) const
{
    ITBProductGroupWrapper* product = wrapper ? wrapper->FindFirstSelectedWrapper() : nullptr;
    // Text takes a single field: the first selected one of the first selected product. Any further
    // selected fields play no part here.
    if (!product || product->CountSelectedFields() < 1) return kFailure;
    ITBProject* project = nullptr;
    ITBRecord* record = nullptr;
    ITBField* field = nullptr;
    if (!ResolveSelectedFieldForMarkup(product, 0, project, record, field)) return kFailure;
    InterfacePtr<ITextModel> story(QueryTextModel());
    if (!story) return kFailure;
    const RangeData range = GetTextRange();
    // Two tests are needed: the first finds markers within the range, the second finds a selection
    // lying inside a field whose markers are both outside the range.
    if (RangeHoldsMarkersForMarkup(story, range) || IsCursorInsideOfTag()) return kFailure;
    TBUpdateListFromDocumentTagProcessor processor;
    return MarkupTextRange(story, range.Start(), range.Length(), project, record, field, &processor);
}

ErrorCode TBTextSelectionSuiteCSB::MarkupAsFieldTableSelection(ITBProductGroupWrapper* wrapper,
                                                               int16 firstCellOnly) const
{
    // The list is owned here and freed on each return; the wrappers read from it below are used
    // only while it lives.
    std::unique_ptr<TBRefCountedList<ITBProductGroupWrapper>> products(
        wrapper ? wrapper->GetListOfSelectedWrappers(nullptr) : nullptr);
    if (!products) return kFailure;
    // Nothing selected in the panel: no product to mark the cells up with.
    if (products->Length() == 0) return kFailure;
    InterfacePtr<ITableTarget> target(this, IID_ITABLETARGET);
    InterfacePtr<ITableModel> table(target ? target->QueryModel() : nullptr);
    if (!table) return kFailure;
    InterfacePtr<ITextModel> story(TBTextUtils::QueryTextModelForTableModel(table));
    if (!story) return kSuccess;
    InterfacePtr<ITableSpans> spans(table, IID_ITABLESPANS);

    TBUpdateListFromDocumentTagProcessor processor;
    ErrorCode result = kSuccess;
    // Three values carry the position through the loop: current is the product, currentRow the row
    // it is filling, with -1 until the first anchor cell is seen, and counter the next field of
    // that product. For two products and cells in rows 4 and 5, row 4 takes product 0 and row 5
    // product 1; a row 6 would end the loop with success.
    int32 current = 0;
    int32 currentRow = -1;
    int32 counter = 0;
    for (const GridAddress& cell : table->GetCellsInArea(target->GetRange())) {
        // In a merged area only the anchor counts. The cells it covers use up no field and do not
        // move on to the next product.
        if (spans && !spans->IsAnchor(cell)) continue;
        if (currentRow < 0) currentRow = cell.Row();
        if (cell.Row() != currentRow) {
            // The next row takes the next product.
            if (++current >= products->Length()) break;
            currentRow = cell.Row();
            counter = 0;
        }
        ITBProductGroupWrapper* product = products->GetAt(static_cast<uint32>(current));
        // The count goes up before the cell is examined, so a cell skipped further down still uses
        // up its field. With three selected fields, a fourth cell in the row is passed over.
        const int32 position = counter++;
        if (position >= product->CountSelectedFields()) continue;
        ITBProject* project = nullptr;
        ITBRecord* record = nullptr;
        ITBField* field = nullptr;
        if (!ResolveSelectedFieldForMarkup(product, position, project, record, field)) {
            result = kFailure;
            break;
        }
        int32 start = 0;
        int32 length = 0;
        if (!TBTextUtils::GetTableCellStartLength(cell, table, start, length)) continue;
        // A cell already holding a field keeps its place in the count but is left as it is.
        if (length > 1 && TBTextUtils::RangeContainsTags(story, RangeData(start, start + length - 1))) continue;
        // The cell's length includes its end character, which must stay outside the field, hence
        // length - 1. An empty cell has length 1 and gets a field with no content.
        result = MarkupTextRange(story, start, length - 1, project, record, field, &processor);
        // firstCellOnly stops after the first cell actually marked up; cells skipped above do not
        // count as the first.
        if (result != kSuccess || firstCellOnly) break;
    }
    return result;
}

ErrorCode TBTextSelectionSuiteCSB::MarkupTextRange(ITextModel* story, int32 start, int32 length, ITBProject* project,
                                                   ITBRecord* record, ITBField* field,
                                                   TBUpdateListFromDocumentTagProcessor* processor) const
{
    Utils<ITBTextMarkers> markers;
    if (!markers || !story) return kFailure;
    // The end marker goes in first, because inserting at the start would shift the end by one.
    // With start 10 and length 5 the end marker goes in at 15, then the start marker at 10 pushes
    // it to 16, and the content runs from 11 to 15.
    if (!markers->InsertFieldMarker(story, start + length, ITBTagBoundsAttrData::eFieldEnd, project, record, field, 0))
        return kFailure;
    if (!markers->InsertFieldMarker(story, start, ITBTagBoundsAttrData::eFieldStart, project, record, field, 0))
        return kFailure;
    // The content now runs from start + 1. Zero-width characters go, from the back so that
    // the positions still to visit stay where they are; a marker character stays, and the
    // write-back takes the content's length as it is afterwards.
    Utils<ITBTextUtils> text;
    int32 contentLength = length;
    // With start 10 and length 5 this visits 15 down to 11, which leaves out both new markers at
    // 10 and 16.
    for (int32 p = start + length; p > start; --p) {
        if (!TBTextUtils::IsZeroWidthNoBreakChar(story, p) || CarriesMarkerForMarkup(story, p)) continue;
        if (!text || !text->DeleteText(story, p, 1, nullptr)) return kFailure;
        --contentLength;
    }
    // The content is written back only after the cleanup, so the field does not receive the
    // removed characters. If two of five were deleted, this passes position 11 and length 3.
    if (processor) processor->UpdateFieldFromTextContent(project, record, field, story, start + 1, contentLength);

    IDataBase* db = story->GetUIDRef().GetDataBase();
    Utils<ITBCommands> commands;
    InterfacePtr<ICommand> count(commands && db ? commands->QueryTBIncrementPlacedCountCmd(
                                                      UIDRef(db, db->GetRootUID()), project, record, field, nullptr)
                                                : nullptr);
    // Both markers are already in the text here. A failure goes back through the callers to
    // MarkupAsField, which sets it as the state of the whole sequence.
    if (!count) return kFailure;
    return commands->ProcessCommand(count);
}
