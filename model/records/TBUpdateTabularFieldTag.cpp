/*
 * Relinks the text markers and tagged frames of one table row to cells of a tabular field.
 * ProcessTag and ProcessAdornedFrame take the same path: resolve the reference the tag shows now,
 * settle on a field ID, lower the placed count of the old reference, then write a tag made of that
 * field ID and the row's record ID. The old reference has to be read and counted first, because
 * the new tag replaces it. Both note the result in the caller's map under fGridAddress, which the
 * walk has to set beforehand.
 */
#include "TBUpdateTabularFieldTag.h"

#include "ITBCellFormattingOptions.h"
#include "ITBCommands.h"
#include "ITBPageItemData.h"
#include "ITBSetPageItemDataCmdData.h"
#include "ITBTagUtils.h"
#include "ITBTextCommandHooks.h"
#include "ITBUtils.h"
#include "ITBTagBoundsAttrData.h"
#include "TBFieldContentContext.h"
#include "TBProjectProductFieldString.h"
#include "TBProjectRecordHelper.h"
#include "TBTabularData.h"
#include "ITBTextMarkers.h"

#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "text/ITextModel.h"

namespace {

using ICell = ITBTabularData::ICell;

// The cell's linked field, when its project, key and field name are all set.
const TBProjectProductFieldString* LinkedField(const ICell* cell)
{
    // A null cell answers null like an unlinked one, so callers may pass cells unchecked, and a
    // non-null answer proves the cell exists.
    const ITBCellFormattingOptions* options = cell ? cell->GetFormattingOptions() : nullptr;
    const TBProjectProductFieldString* linked = options ? options->GetLinkedFieldReference() : nullptr;
    if (!linked || linked->GetProjectName().IsEmpty() || linked->GetRecordKey().IsEmpty() ||
        linked->GetFieldName().IsEmpty())
        return nullptr;
    return linked;
}

// Best effort: without a database or the commands interface nothing happens, and a failed command
// has its global error cleared so that the relinking carries on.
void DecrementPlacedCount(IDataBase* db, const TBProjectRecordHelper& reference, const PMString& command)
{
    Utils<ITBCommands> commands;
    if (!db || !commands) return;
    InterfacePtr<ICommand> decrement(commands->QueryTBDecrementPlacedCountCmd(
        UIDRef(db, db->GetRootUID()), reference.GetProject(), reference.GetRecord(), reference.GetField(),
        command.IsEmpty() ? nullptr : &command));
    if (decrement && commands->ProcessCommand(decrement) != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}

}  // namespace

// One address shared by every instance, so two table walks cannot be interleaved.
GridAddress TBUpdateTabularFieldTag::fGridAddress;

// A null `cellIDs` turns the recording off; a null `tabular` makes the look-ups below find
// nothing.
TBUpdateTabularFieldTag::TBUpdateTabularFieldTag(TBTabularData* tabular, int32 dataRow, const PMString& fieldName,
                                                 const PMString& rowRecordID, CellIDMap* cellIDs)
    : fTabularFieldName(fieldName), fRowRecordID(rowRecordID), fCellIDs(cellIDs), fTabular(tabular), fDataRow(dataRow)
{
}

PMString TBUpdateTabularFieldTag::GetFirstCellsFieldID() const
{
    // The row count is tested before cell (0, 0) is asked for, so an empty table yields an empty
    // ID.
    const ICell* first = fTabular && fTabular->RowCount() > 0 ? fTabular->GetCell(0, 0) : nullptr;
    return first ? first->GetFieldID() : PMString();
}

bool16 TBUpdateTabularFieldTag::ResolveActualFieldToTabularField(const PMString& key, const PMString& fieldName,
                                                                 PMString& recordID, PMString& fieldID)
{
    if (!fTabular || fDataRow < 0) return kFalse;
    // With data row 2 of 5, this pass searches row 2 for key and field name together; the next
    // tries rows 0, 1, 3 and 4. A data row past the end skips straight to the second pass.
    if (fDataRow < fTabular->RowCount()) {
        for (const ICell* cell : *fTabular->GetRow(fDataRow)) {
            const TBProjectProductFieldString* linked = LinkedField(cell);
            if (!linked || linked->GetFieldName() != fieldName || linked->GetRecordKey() != key) continue;
            recordID = cell->GetRecordID();
            fieldID = cell->GetFieldID();
            return kTrue;
        }
    }
    for (int32 r = 0; r < fTabular->RowCount(); ++r) {
        if (r == fDataRow) continue;
        for (const ICell* cell : *fTabular->GetRow(r)) {
            const TBProjectProductFieldString* linked = LinkedField(cell);
            // The key is not compared here: a cell linked from another record still tells which
            // field ID belongs to the field name. The record ID then comes from the first cell of
            // the data row, not from the cell that matched.
            if (!linked || linked->GetFieldName() != fieldName) continue;
            const ICell* rowFirst = fTabular->GetCell(fDataRow, 0, ICell::kDynamic);
            recordID = rowFirst ? rowFirst->GetRecordID() : PMString();
            fieldID = cell->GetFieldID();
            return kTrue;
        }
    }
    return kFalse;
}

bool16 TBUpdateTabularFieldTag::ProcessTag(ITextModel* story, int32 start, int32 length,
                                           ITBTagBoundsAttrData* startMarker, ITBTagBoundsAttrData*, bool16)
{
    // The start and end specifiers go on the first and last character of the range, so a range
    // under two characters has no room for both.
    if (!story || !startMarker || length < 2) return kTrue;
    TBProjectRecordHelper reference;
    // An unresolved reference only rules out the decrement; the marker is still relinked.
    const bool16 resolved = reference.Initialise(startMarker->GetProjectName(), startMarker->GetUniqueIdentifier(),
                                                 startMarker->GetFieldName(), 0);
    PMString recordID, fieldID, command;
    if (startMarker->GetFieldName() == fTabularFieldName) {
        // A marker that already carries tabular IDs keeps its field ID and command and changes
        // only its record, since fRowRecordID is what gets written below.
        if (!Utils<ITBTextMarkers>()->GetTabularFieldIDs(story, start, recordID, fieldID, command)) {
            TBFieldContentContext context(story, start, reference);
            // A marker with a command of its own shows what the command makes of the table.
            if (!context.GetCommand().IsEmpty()) return kTrue;
            fieldID = GetFirstCellsFieldID();
        }
    } else if (!ResolveActualFieldToTabularField(startMarker->GetUniqueIdentifier(), startMarker->GetFieldName(),
                                                 recordID, fieldID)) {
        return kTrue;
    }

    // Whoever suspended the text command post-processing counts (or means not to count) the
    // placements of the text it rewrites: the marker is then relinked without a decrement.
    Utils<ITBTextCommandHooks> hooks;
    const bool tracking = !hooks || !hooks->IsPostProcessSuspended();
    if (startMarker->IsFieldOrLockedFieldMarker() && resolved && tracking) {
        TBFieldContentContext context(story, start, reference);
        DecrementPlacedCount(::GetUIDRef(story).GetDataBase(), reference, context.GetCommand());
    }
    // A later marker in the same table cell overwrites this entry, so the last one processed wins.
    if (fCellIDs) (*fCellIDs)[fGridAddress] = std::make_pair(fRowRecordID, fieldID);

    const PMString none;
    // With start 40 and length 6, the end specifier goes on 45 and the start specifier on 40.
    Utils<ITBTextMarkers>()->ApplyCharAttribute(story, start + length - 1, ITBTagBoundsAttrData::eSpecifierEnd, none, none, fTabularFieldName, 0,
                                      1);
    Utils<ITBTextMarkers>()->ApplyCharAttribute(story, start, ITBTagBoundsAttrData::eSpecifierStart, none, none, fTabularFieldName, 0, 1);
    Utils<ITBTextMarkers>()->SetTabularFieldIDs(story, start, fRowRecordID, fieldID, command);
    return kTrue;
}

bool16 TBUpdateTabularFieldTag::ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* pageItemData)
{
    if (!pageItemData) return kTrue;
    TBProjectRecordHelper reference;
    const bool16 resolved = reference.Initialise(pageItemData->GetProjectName(), pageItemData->GetUniqueIdentifier(),
                                                 pageItemData->GetFieldName(), 0);
    if (pageItemData->GetFieldName() != fTabularFieldName) return kTrue;
    PMString recordID, fieldID;
    Utils<ITBTagUtils> tags;
    // Only the field ID is used from here on; the record always becomes that of this row.
    const bool16 stored = tags && tags->GetTabularFieldChildIDs(frame, recordID, fieldID);
    // What the frame showed is placed once less, whether or not text edits count just now.
    if (resolved) {
        TBFieldContentContext context(pageItemData, reference.GetProject(), reference.GetRecord(), reference.GetField(),
                                      nullptr);
        DecrementPlacedCount(frame.GetDataBase(), reference, context.GetCommand());
    }
    if (!stored) fieldID = GetFirstCellsFieldID();

    const PMString command = TBTabularData::_GetComputedFieldCommand(fieldID, fRowRecordID);
    Utils<ITBUtils>()->SetComputedFieldCommand(frame, command);
    Utils<ITBCommands> commands;
    InterfacePtr<ICommand> retag(commands ? commands->QueryTBSetPageItemDataCmd(frame, pageItemData->GetFieldName(), command)
                                          : nullptr);
    // A missing commands interface ends here as well, so `commands` needs no test of its own
    // below.
    if (!retag) return kFalse;
    // The count of what the frame showed went down above: the retag must not take it down again.
    InterfacePtr<ITBSetPageItemDataCmdData> retagData(retag, IID_ITBSETPAGEITEMDATACMDDATA);
    if (retagData) retagData->SetUpdatePlacedCounts(kFalse);
    if (commands->ProcessCommand(retag) != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    if (fCellIDs) (*fCellIDs)[fGridAddress] = std::make_pair(fRowRecordID, fieldID);
    return kTrue;
}
