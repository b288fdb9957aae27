/*
 * Exposes the static table helpers to other code through one registered service object. A call
 * usually goes straight to the function of the same name in TBTableUtils or, for a few text
 * questions, TBTextUtils; row sizing builds and runs a host command here, and the search for tags
 * and the reapplying of picture options are worked out here as well. The methods keep no state
 * between calls. Where a result passes through ServiceResetting, a failure reaches the caller as
 * the return value and the host's global error code is set back to success.
 */
#include "TBTableUtilsService.h"

#include "ITBImageFieldImport.h"
#include "ITBPageItemData.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ITBUtils.h"
#include "TBTableUtils.h"
#include "TBTextUtils.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"
#include "tables/CellContentUtils.h"
#include "tables/ITableModel.h"
#include "text/ITextModel.h"
#include "tables/TableCommandUtils.h"

REGISTER_IMPLEMENTATION(TBTableUtilsService, kTBTableUtilsImpl)

namespace {

// The global error code goes back to success after a failure, which travels in the result.
int32 ServiceResetting(ErrorCode result)
{
    if (result != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return result;
}

// Takes over the reference of a freshly created command and releases it after the run. A null
// command gives kFailure and leaves the global error code alone.
int32 ServiceProcess(ICommand* created)
{
    InterfacePtr<ICommand> command(created);
    return command ? ServiceResetting(CmdUtils::ProcessCommand(command)) : kFailure;
}

}  // namespace

// With no return value, a failed unmerge is not visible to the caller: the global error code is
// cleared and the call just ends.
void TBTableUtilsService::UnmergeCells(ITableModel* table, int16 header, int16 body, int16 footer) const
{
    if (table) ServiceResetting(TBTableUtils::UnmergeCells(table, header, body, footer));
}

PMReal TBTableUtilsService::GetTableWidth(ITableModel* table) const
{
    return TBTableUtils::GetTableWidth(table);
}

// There is no reset at this level: ApplyCellInsets, which runs the commands, clears the global
// error code itself when one fails.
int32 TBTableUtilsService::ApplyBlockAlign(ITableModel* table) const
{
    return TBTableUtils::ApplyBlockAlign(table);
}

int32 TBTableUtilsService::ApplyBlockAlignmentToTablesInRange(ITextModel* story, int32 start, int32 length) const
{
    return TBTableUtils::ApplyBlockAlignmentToTablesInRange(story, start, length);
}

int32 TBTableUtilsService::ApplyBlockAlignmentToTablesInRangeProcessHierarchy(IHierarchy* item) const
{
    return TBTableUtils::ApplyBlockAlignmentToTablesInRangeProcessHierarchy(item);
}

PMString TBTableUtilsService::GetTablesScriptLabel(ITableModel* table) const
{
    return TBTableUtils::GetTablesScriptLabel(table);
}

void TBTableUtilsService::JustifyTables(ITextModel* story, int32 start, int32 length, int16 justifyLastFrame) const
{
    TBTextUtils::JustifyTables(story, start, length, justifyLastFrame);
}

// Outputs come as column, then row, the opposite of GridAddress(row, column). The table comes back
// with a reference for the caller to hold in an InterfacePtr.
ITableModel* TBTableUtilsService::QueryTablePos(ITextModel* story, int32 index, int32& column, int32& row) const
{
    return TBTextUtils::QueryTablePos(story, index, column, row);
}

// Leaves range untouched and returns kFalse for a null table, an invalid cell or a cell whose text
// cannot be located.
bool16 TBTableUtilsService::GetCellTextRange(ITableModel* table, const GridAddress& cell, RangeData& range) const
{
    int32 start = 0, length = 0;
    if (!table || !table->IsValidGridAddress(cell) || !TBTableUtils::GetCellTextModelStartAndLength(table, cell, start, length))
        return kFalse;
    // The range includes the end-of-cell character: the text ABC starting at 10 has length 4 and
    // gives 10 to 14.
    range = RangeData(start, start + length);
    return kTrue;
}

bool16 TBTableUtilsService::GetCellTextModelStartAndLength(ITableModel* table, const GridAddress& cell, int32& start,
                                                           int32& length) const
{
    return TBTableUtils::GetCellTextModelStartAndLength(table, cell, start, length);
}

// Read the outputs, not the return value, which is 0 even for a column out of range. addInsets
// adds each cell's side room, includeHeaders starts at the header rows, and wideFrame ignores the
// column's present width.
int32 TBTableUtilsService::GetWidestTextInColumn(ITableModel* table, int32 column, PMReal& widest,
                                                 PMReal& widestWithOffset, int16& hasLines, int16 addInsets,
                                                 int16 includeHeaders, int16 wideFrame) const
{
    return TBTableUtils::GetWidestTextInColumn(table, column, widest, widestWithOffset, hasLines, addInsets,
                                               includeHeaders, wideFrame);
}

int32 TBTableUtilsService::ApplyCellVerticalJustification(ITableModel* table, const GridAddress& cell,
                                                          int32 justification) const
{
    return ServiceResetting(TBTableUtils::ApplyCellVerticalJustification(table, cell, justification));
}

bool16 TBTableUtilsService::ContainsOnlyWhitespace(ITextModel* story, int32 start, int32 length) const
{
    return TBTableUtils::ContainsOnlyWhitespace(story, start, length);
}

PMString TBTableUtilsService::GetCellScriptLabel(ITableModel* table, const GridAddress& cell) const
{
    return TBTableUtils::GetCellScriptLabel(table, cell);
}

PMString TBTableUtilsService::GetCellScriptLabel(ITableModel* table, const GridAddress& cell,
                                                 const PMString& key) const
{
    return TBTableUtils::GetCellScriptLabel(table, cell, key);
}

int32 TBTableUtilsService::SetCellScriptLabel(ITableModel* table, const GridAddress& cell, const PMString& label) const
{
    return TBTableUtils::SetCellScriptLabel(table, cell, label);
}

int32 TBTableUtilsService::SetCellScriptLabel(ITableModel* table, const GridAddress& cell, const PMString& key,
                                              const PMString& value) const
{
    return TBTableUtils::SetCellScriptLabel(table, cell, key, value);
}

int32 TBTableUtilsService::SetScriptLabel(ITableModel* table, const GridArea& area, const PMString& key,
                                          const PMString& value) const
{
    return TBTableUtils::SetScriptLabel(table, area, key, value);
}

int32 TBTableUtilsService::SetHeaderRowCount(ITableModel* table, int32 count) const
{
    return TBTableUtils::SetHeaderRowCount(table, count);
}

int32 TBTableUtilsService::SetBodyRowCount(ITableModel* table, int32 count) const
{
    return TBTableUtils::SetBodyRowCount(table, count);
}

int32 TBTableUtilsService::SetFooterRowCount(ITableModel* table, int32 count) const
{
    return TBTableUtils::SetFooterRowCount(table, count);
}

int32 TBTableUtilsService::SetCellStrokeSwatch(ITableModel* table, const PMString& swatch, GridArea area,
                                               int32 sides) const
{
    return ServiceResetting(TBTableUtils::SetCellStrokeSwatch(table, swatch, area, sides));
}

int32 TBTableUtilsService::SetCellStrokeTint(ITableModel* table, PMReal tint, GridArea area, int32 sides) const
{
    return ServiceResetting(TBTableUtils::SetCellStrokeTint(table, tint, area, sides));
}

// Rows are passed on as start and count, so a start of 2 and a count of 3 covers rows 2 to 4. A
// null table is turned away first, because its UIDRef is needed to build the command.
int32 TBTableUtilsService::ApplyRowMinimumHeight(ITableModel* table, const RowRange& rows, const PMReal& height) const
{
    if (!table) return kFailure;
    return ServiceProcess(TableCommandUtils::CreateSetRowMinimumHeightCmd(::GetUIDRef(table), rows.start, rows.count, height));
}

bool16 TBTableUtilsService::CheckContentMatchForMerge(ITableModel* table, const GridAddress& first,
                                                      const GridAddress& second,
                                                      TBTableCellOptions::eMergeOption& option) const
{
    return TBTableUtils::CheckContentMatchForMerge(table, first, second, option);
}

int32 TBTableUtilsService::PrepareAreaForMerge(ITableModel* table, const GridArea& area) const
{
    return TBTableUtils::PrepareAreaForMerge(table, area);
}

// The value comes before the key here, the reverse of SetScriptLabel and SetCellScriptLabel; both
// are PMStrings, so swapped arguments would compile unnoticed.
int32 TBTableUtilsService::SetTableScriptLabel(ITableModel* table, const PMString& value, const PMString& key) const
{
    return TBTableUtils::SetTableScriptLabel(table, value, key);
}

bool16 TBTableUtilsService::CallTagProcessor(ITableModel* table, ITBTagProcessor* processor, GridArea* area,
                                             GridAddress* current) const
{
    return TBTableUtils::CallTagProcessor(table, processor, area, current);
}

// Uses the resize command, as CreateNewTable does for its row height, where ApplyRowMinimumHeight
// sets a lower limit.
int32 TBTableUtilsService::ApplyRowExactHeight(ITableModel* table, const RowRange& rows, const PMReal& height) const
{
    if (!table) return kFailure;
    return ServiceProcess(TableCommandUtils::CreateResizeRowsCmd(::GetUIDRef(table), rows.start, rows.count, height));
}

// A nonzero keep turns the option on and 0 turns it off, for the whole row range.
int32 TBTableUtilsService::ApplyRowKeepWithNext(ITableModel* table, const RowRange& rows, int16 keep) const
{
    if (!table) return kFailure;
    return ServiceProcess(
        TableCommandUtils::CreateSetRowKeepWithNextCmd(::GetUIDRef(table), rows.start, rows.count, keep ? kTrue : kFalse));
}

int32 TBTableUtilsService::DuplicateRowRange(ITableModel* table, const RowRange& rows, PMString& message) const
{
    return ServiceResetting(TBTableUtils::DuplicateRowRange(table, rows, message));
}

// The caller receives a reference and should hold it in an InterfacePtr, as BodyContainsTags does.
ITextModel* TBTableUtilsService::QueryTextModel(ITableModel* table) const
{
    return TBTableUtils::QueryTextModel(table);
}

int32 TBTableUtilsService::TurnOffBottomRowStrokes(ITableModel* table) const
{
    return TBTableUtils::TurnOffBottomRowStrokes(table);
}

int32 TBTableUtilsService::TurnOffBottomRowStroke(ITableModel* table, int32 row) const
{
    return TBTableUtils::TurnOffBottomRowStroke(table, row);
}

int32 TBTableUtilsService::TurnOffOuterStrokes(ITableModel* table) const
{
    return TBTableUtils::TurnOffOuterStrokes(table);
}

int32 TBTableUtilsService::TurnOffColumnVerticalStrokes(ITableModel* table, int32 row) const
{
    return TBTableUtils::TurnOffColumnVerticalStrokes(table, row);
}

// Looks through the body rows only and stops at the first cell with a tag; headers and footers
// have no say in the result.
bool16 TBTableUtilsService::BodyContainsTags(ITableModel* table) const
{
    InterfacePtr<ITextModel> story(TBTableUtils::QueryTextModel(table));
    if (!story) return kFalse;
    const RowRange body = table->GetBodyRows();
    for (const GridAddress& cell : table->GetCellsInArea(GridArea(body.start, 0, body.End(), table->GetTotalCols().count))) {
        RangeData range;
        if (GetCellTextRange(table, cell, range) && TBTextUtils::RangeContainsTags(story, range)) return kTrue;
    }
    return kFalse;
}

// A page item counts only if its reference has both a database and a valid UID; an invalid cell
// gives kFalse rather than an error.
bool16 TBTableUtilsService::ContainsGraphicCell(ITableModel* table, const GridAddress& cell) const
{
    if (!table || !table->IsValidGridAddress(cell)) return kFalse;
    const UIDRef frame = CellContentUtils::GetPageItem(table, cell);
    return frame.GetDataBase() && frame.GetUID().IsValid() ? kTrue : kFalse;
}

int32 TBTableUtilsService::ResizeColumnToFitContent(ITableModel* table, int32 column, int16 wideFrame) const
{
    return TBTableUtils::ResizeColumnToFitContent(table, column, wideFrame);
}

// The return value is 0 even for an invalid cell, which shows only as a width of 0. The cell is
// taken by non-const reference but not changed.
int32 TBTableUtilsService::GetCellTextWidth(ITableModel* table, GridAddress& cell, PMReal& width) const
{
    return TBTableUtils::GetCellTextWidth(table, cell, width);
}

// Makes the same call as GetWidestTextInColumn, so both entries give the same results and a change
// to the measuring reaches both.
int32 TBTableUtilsService::GetWidestTextInColumn_OLD(ITableModel* table, int32 column, PMReal& widest,
                                                     PMReal& widestWithOffset, int16& hasLines, int16 addInsets,
                                                     int16 includeHeaders, int16 wideFrame) const
{
    return TBTableUtils::GetWidestTextInColumn(table, column, widest, widestWithOffset, hasLines, addInsets,
                                               includeHeaders, wideFrame);
}

int32 TBTableUtilsService::DuplicateColumnRange(ITableModel* table, const ColRange& columns, PMString& message) const
{
    return ServiceResetting(TBTableUtils::DuplicateColumnRange(table, columns, message));
}

PMRect TBTableUtilsService::GetRowRectFromTextIndex(ITextModel* story, int32 index) const
{
    return TBTableUtils::GetRowRectFromTextIndex(story, index);
}

int32 TBTableUtilsService::ApplyCellRotation(ITableModel* table, const GridAddress& cell, const PMReal& angle) const
{
    return TBTableUtils::ApplyCellRotation(table, cell, angle);
}

bool16 TBTableUtilsService::ApplyTableStyle(ITableModel* table, const PMString& name)
{
    return TBTableUtils::ApplyTableStyle(table, name);
}

bool16 TBTableUtilsService::ApplyCellStylesFromTableStyle(ITableModel* table, UID tableStyle)
{
    return TBTableUtils::ApplyCellStylesFromTableStyle(table, tableStyle);
}

// Follows the tag on the cell's picture frame back to its data: project by name, record by
// identifier, field by name. The picture options are then applied to frame and content. A cell
// without a picture, an untagged frame or data that cannot be found still gives kSuccess; a null
// table or a frame whose content cannot be reached gives kFailure.
int32 TBTableUtilsService::ReapplyPictureOptionsToGraphicCell(ITableModel* table, const GridAddress& cell) const
{
    if (!table) return kFailure;
    // An invalid cell becomes a null reference and so leaves by the same exit as a cell with no
    // picture.
    const UIDRef frame = table->IsValidGridAddress(cell) ? CellContentUtils::GetPageItem(table, cell) : UIDRef::gNull;
    if (!frame.GetDataBase() || !frame.GetUID().IsValid()) return kSuccess;
    Utils<ITBUtils> utils;
    UIDRef content;
    // Comes before the tag test, so a frame with no reachable content fails even if it is
    // untagged.
    if (!utils || !utils->GetContentUIDRef(frame, content)) return kFailure;
    InterfacePtr<ITBPageItemData> tag(frame, IID_ITBPAGEITEMDATA);
    if (!tag || tag->GetType() == 0) return kSuccess;
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
    InterfacePtr<ITBProjectManager> manager(workspace, IID_ITBPROJECTMANAGER);
    // The project is held until the method ends, because record and field are plain pointers
    // obtained through it.
    InterfacePtr<ITBProject> project(manager ? manager->QueryProjectByName(tag->GetProjectName(), 0) : nullptr);
    ITBRecord* record = project ? project->FindRecord(tag->GetUniqueIdentifier()) : nullptr;
    ITBField* field = record ? record->GetFieldByName(tag->GetFieldName()) : nullptr;
    Utils<ITBImageFieldImport> images;
    if (field && images) images->ApplyPictureOptions(record, field, frame, content, ITBImageFieldImport::kImportContext, nullptr);
    return kSuccess;
}

// Text in the range is deleted and a new table takes its place. 1 means that nothing was selected
// or a step failed; a cancel by the user also gives 1, although the cells filled so far remain.
int32 TBTableUtilsService::InsertTableInClipboard(ITextModel* story, const RangeData& range,
                                                  ITBProductGroupWrapper* wrapper) const
{
    return TBTableUtils::InsertTableInClipboard(story, range, wrapper);
}

int32 TBTableUtilsService::ExtractTableFromClipboard(ITextModel* story, const RangeData& range,
                                                     ITBHTMLTable& table) const
{
    return TBTableUtils::ExtractTableFromClipboard(story, range, table);
}

// A null host gives 0 and leaves the HTML table as it was, so 0 alone does not show that cells
// were read.
int32 TBTableUtilsService::ExtractTableFromClipboard(ITableModel* host, ITBHTMLTable& table) const
{
    return TBTableUtils::ExtractTableFromClipboard(host, table);
}

// Decided by the start of the table's script label alone; the cells are not looked at.
bool16 TBTableUtilsService::IsMatrixTable(ITableModel* table) const
{
    return TBTableUtils::IsMatrixTable(table);
}

// The weight goes through without ServiceResetting, unlike swatch and tint, so the global error
// code stays as TBTableUtils leaves it.
int32 TBTableUtilsService::SetCellStrokeWeight(ITableModel* table, const PMReal& weight, const GridArea& area,
                                               int32 sides) const
{
    return TBTableUtils::SetCellStrokeWeight(table, weight, area, sides);
}

// Takes a first column and a count, not a last column: first 2 with count 3 means columns 2 to 4.
int32 TBTableUtilsService::ApplyColumnWidth(ITableModel* table, int32 first, int32 count, const PMReal& width) const
{
    return TBTableUtils::ApplyColumnWidth(table, first, count, width);
}

int32 TBTableUtilsService::GetAnchorIndex(ITableModel* table) const
{
    return TBTableUtils::GetAnchorIndex(table);
}
