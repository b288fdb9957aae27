/*
 * Fills table rows with product content by clearing a row, copying a template row's text into it
 * and running a tag processor over the result. FillDown and SKUFillDown choose the product for
 * each row and share FillRow for the work. The row helpers report trouble through fRowFailed,
 * which FillRow resets and turns into one count in fFailedRows; a failed row does not stop the
 * rows after it. Because text edits move what lies behind them in the story, cell positions are
 * looked up right before each use.
 */
#include "TBFillTable.h"

#include "ITBClassFactory.h"
#include "ITBCommands.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBPageItemData.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBTagBoundsAttrData.h"
#include "TBFrameProcessorManager.h"
#include "TBPopulateFieldSpecProcessor.h"
#include "TBProjectRecordHelper.h"
#include "TBRefCountedPtr.h"
#include "TBTableUtils.h"
#include "TBTextUtils.h"

#include "base/RangeData.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "tables/CellContentUtils.h"
#include "tables/ITableModel.h"
#include "tables/ITableSpans.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"
#include "text/TextScrap.h"

namespace {

constexpr int32 kWalkFlags = 0x1f;

// Processes a command made for the caller; a failure leaves the global error code clear.
bool Process(ICommand* made)
{
    // Takes over the reference the maker returned and releases it on leaving, also when processing
    // fails.
    InterfacePtr<ICommand> command(made);
    Utils<ITBCommands> commands;
    if (!command || !commands) return false;
    if (commands->ProcessCommand(command) != kSuccess) {
        // A global error code left set would carry over to the host commands that follow in the
        // caller's sequence.
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return false;
    }
    return true;
}

bool IsAnchor(ITableModel* table, const GridAddress& cell)
{
    // In a merged area the anchor cell alone stands for the text; without a spans interface each
    // cell counts as an anchor.
    InterfacePtr<ITableSpans> spans(table, IID_ITABLESPANS);
    return !spans || spans->IsAnchor(cell);
}

}  // namespace

TBFillTable::TBFillTable(ITableModel* table, const RowRange& rows, const ColRange& columns)
    : fTable(table), fRows(rows), fColumns(columns)
{
    if (fTable) fTable->AddRef();
}

TBFillTable::~TBFillTable()
{
    if (fTable) fTable->Release();
}

RowRange TBFillTable::GetFillRowRange(ITBProductGroupWrapper*) const
{
    if (!fTable) return RowRange(0, 0);
    const RowRange body = fTable->GetBodyRows();
    // Runs from the first template row to the end of the body: body rows 1 to 10 and a template
    // starting at 2 give 1 + 10 - 2 = 9 rows, 2 to 10.
    return RowRange(fRows.start, body.start + body.count - fRows.start);
}

bool TBFillTable::FillRow(ITBTagProcessor* processor, int32 row, int32 source, const ColRange* columns) const
{
    // The steps below set this flag, so several failures within one row still count as one failed
    // row.
    fRowFailed = false;
    // A template row is filled where it stands; clearing it would remove the text the other rows
    // are copied from.
    if (!IsTemplateRow(row)) {
        // Clearing comes first because the copy is inserted in front of whatever the cell holds.
        DeleteTextFromAllCellsInRow(row, columns);
        CopyAllCellText(source, row, columns);
    }
    PopulateWithProductData(processor, row, columns);
    if (processor->HasError()) fRowFailed = true;
    if (fRowFailed) ++fFailedRows;
    return !fRowFailed;
}

ErrorCode TBFillTable::FillDown(ITBProductGroupWrapper* wrapper) const
{
    if (!wrapper || !fTable || fRows.count <= 0) return kFailure;
    fFailedRows = 0;
    const RowRange rows = GetFillRowRange(wrapper);
    const int32 children = wrapper->Length();
    int32 child = 0;
    int32 source = fRows.start;
    // Ends with the table rows or the children, whichever run out first. With template rows 2 and
    // 3, child 0 fills rows 2 and 3 and child 1 rows 4 and 5; spare rows below keep their content.
    for (int32 row = rows.start; row < rows.start + rows.count && child < children; ++row) {
        // A processor for each row keeps one row's error from failing the next.
        TBPopulateFieldSpecProcessor processor(wrapper->GetByIndex(static_cast<uint32>(child)), 1);
        // The template rows come first, so the rows below are copied from rows that have already
        // been filled once.
        FillRow(&processor, row, source, &fColumns);
        if (++source == fRows.start + fRows.count) {
            source = fRows.start;
            ++child;
        }
    }
    return fFailedRows == 0 ? kSuccess : kFailure;
}

ErrorCode TBFillTable::SKUFillDown(ITBProject* project) const
{
    if (!fTable) return kFailure;
    fFailedRows = 0;
    const RowRange rows = GetFillRowRange(nullptr);
    for (int32 row = rows.start; row < rows.start + rows.count;) {
        PMString key;
        if (FindKeyField(row, key) != kSuccess) {
            row += 2;
            continue;
        }
        // Without a project or a matching record the row stays as it is and does not count as
        // failed.
        ITBRecord* record = project ? project->FindRecord(key) : nullptr;
        if (record) {
            // A new wrapper starts without references: this scope is its first owner.
            TBRefCountedPtr<ITBProductGroupWrapper> product(
                Utils<ITBClassFactory>()->NewProductWrapper(project, record, record->HasGeometry()), kTrue);
            if (product) {
                TBPopulateFieldSpecProcessor processor(product.get(), 1);
                // The key has been read by now, which matters because FillRow may clear the row's
                // text. Null columns mean the whole row, where FillDown keeps to fColumns.
                FillRow(&processor, row, fRows.start, nullptr);
            }
        }
        ++row;
    }
    return fFailedRows == 0 ? kSuccess : kFailure;
}

bool16 TBFillTable::AnyRowsContainSKUs() const
{
    if (!fTable) return kFalse;
    const RowRange rows = GetFillRowRange(nullptr);
    // Starts one below the first template row and stops at the first row where exactly one cell
    // carries a key field.
    for (int32 row = rows.start + 1; row < rows.start + rows.count; ++row) {
        PMString key;
        if (FindKeyField(row, key) == kSuccess) return kTrue;
    }
    return kFalse;
}

GridArea TBFillTable::GetGridArea(int32 row, const ColRange* columns) const
{
    // Bottom and right are exclusive: row 4 with 3 columns from column 1 gives (4, 1, 5, 4).
    if (columns) return GridArea(row, columns->start, row + 1, columns->start + columns->count);
    const ColRange all = fTable ? fTable->GetTotalCols() : ColRange(0, 0);
    return GridArea(row, all.start, row + 1, all.start + all.count);
}

ITextModel* TBFillTable::QueryTextModel() const
{
    return fTable ? TBTableUtils::QueryTextModel(fTable) : nullptr;
}

bool16 TBFillTable::GetCellTextModelStartAndLength(const GridAddress& cell, int32& start, int32& length) const
{
    if (!fTable || !fTable->IsValidGridAddress(cell)) return kFalse;
    InterfacePtr<ITextModel> story(QueryTextModel());
    if (!story) return kFalse;
    return TBTableUtils::GetCellTextModelStartAndLength(fTable, cell, start, length);
}

ErrorCode TBFillTable::DeleteTextFromAllCellsInRow(int32 row, const ColRange* columns) const
{
    InterfacePtr<ITextModel> story(QueryTextModel());
    InterfacePtr<ITextModelCmds> commands(story, IID_ITEXTMODELCMDS);
    if (!fTable || !story) return kFailure;
    // From the last cell back, so that each cell's start stays where it was found.
    const K2Vector<GridAddress> cells = fTable->GetCellsInArea(GetGridArea(row, columns));
    for (auto cell = cells.rbegin(); cell != cells.rend(); ++cell) {
        int32 start = 0, length = 0;
        // The length includes the cell's closing character, which must stay: a length of 6 deletes
        // 5, and a length of 1 is an empty cell.
        if (!IsAnchor(fTable, *cell) || !GetCellTextModelStartAndLength(*cell, start, length) || length <= 1) continue;
        if (!commands || !Process(commands->DeleteCmd(start, length - 1))) {
            // The failure is passed on through fRowFailed, not the return value; cells not yet
            // reached keep their text.
            fRowFailed = true;
            break;
        }
    }
    return kSuccess;
}

bool16 TBFillTable::CopyAllCellText(int32 sourceRow, int32 destinationRow, const ColRange* columns) const
{
    InterfacePtr<ITextModel> story(QueryTextModel());
    InterfacePtr<ITextModelCmds> commands(story, IID_ITEXTMODELCMDS);
    if (!fTable || !story) return kFalse;
    const K2Vector<GridAddress> cells = fTable->GetCellsInArea(GetGridArea(sourceRow, columns));
    for (const GridAddress& cell : cells) {
        const GridAddress destination(destinationRow, cell.Col());
        // Copying text would leave the placed item behind, so a graphic cell goes as a whole; if
        // that fails the other cells are still tried.
        if (CellContentUtils::GetPageItem(fTable, cell) != UIDRef::gNull) {
            if (CopyCell(fTable, cell, destination) != kSuccess) fRowFailed = true;
            continue;
        }
        int32 start = 0, length = 0;
        if (!IsAnchor(fTable, cell) || !GetCellTextModelStartAndLength(cell, start, length) || length <= 1) continue;
        boost::shared_ptr<TextScrap> scrap;
        int32 at = 0, room = 0;
        // The destination is located here because earlier pastes have moved it; the text goes in
        // at its start.
        if (story->CopyRange(start, length - 1, scrap) != kSuccess || !scrap ||
            !GetCellTextModelStartAndLength(destination, at, room) || !commands ||
            !Process(commands->PasteCmd(at, scrap))) {
            fRowFailed = true;
            break;
        }
    }
    return kTrue;
}

ErrorCode TBFillTable::CopyCell(ITableModel* table, const GridAddress& source, const GridAddress& destination)
{
    if (!table) return kFailure;
    const UIDRef ref = ::GetUIDRef(table);
    InterfacePtr<ICommand> command(
        CellContentUtils::CreateCopyCellsCmd(ref, GridArea(source.Row(), source.Col(), source.Row() + 1, source.Col() + 1),
                                             ref, destination, ICopyCellsCmdData::kCopyEverything));
    if (!command) return kFailure;
    const ErrorCode result = CmdUtils::ProcessCommand(command);
    if (result != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return result;
}

void TBFillTable::PopulateWithProductData(ITBTagProcessor* processor, int32 row, const ColRange* columns) const
{
    InterfacePtr<ITextModel> story(QueryTextModel());
    if (!fTable || !story || !processor) return;
    const K2Vector<GridAddress> cells = fTable->GetCellsInArea(GetGridArea(row, columns));
    // From the last cell back: filling a cell moves the text of the cells after it.
    for (auto cell = cells.rbegin(); cell != cells.rend(); ++cell) {
        int32 start = 0, length = 0;
        if (!IsAnchor(fTable, *cell) || !GetCellTextModelStartAndLength(*cell, start, length) || length <= 1) continue;
        TBTextUtils::ProcessTextModelRange(story, start, start + length - 1, processor, kWalkFlags);
    }
    // The graphic cells' frames are processed in the row as the filled text lays it out.
    TBTableUtils::RecomposeThruRow(fTable, row);
    for (const GridAddress& cell : cells) {
        const UIDRef item = CellContentUtils::GetPageItem(fTable, cell);
        if (item != UIDRef::gNull) TBFrameProcessorManager(item).ProcessFrames(processor);
    }
}

ErrorCode TBFillTable::FindKeyField(int32 row, PMString& key) const
{
    InterfacePtr<ITextModel> story(QueryTextModel());
    if (!fTable || !story) return kFailure;
    bool found = false;
    for (const GridAddress& cell : fTable->GetCellsInArea(GetGridArea(row, nullptr))) {
        int32 start = 0, length = 0;
        if (!IsAnchor(fTable, cell) || !GetCellTextModelStartAndLength(cell, start, length)) continue;
        // A fresh processor for each cell means that two key markers in one cell count once, while
        // markers in two cells fail the row.
        TBFindKeyFieldTagProcessor processor;
        TBTextUtils::ProcessTextModelRange(story, start, start + length, &processor, kWalkFlags);
        if (!processor.FoundKeyField()) continue;
        // At this point key already holds the first cell's value, so callers have to go by the
        // result.
        if (found) return kFailure;
        found = true;
        key = processor.GetKeyField();
    }
    return found ? kSuccess : kFailure;
}

void TBFillTable::TBFindKeyFieldTagProcessor::Test(const PMString& projectName, const PMString& key,
                                                   const PMString& fieldName)
{
    TBProjectRecordHelper helper;
    if (!helper.Initialise(projectName, key, fieldName, 0)) return;
    ITBFieldDefinition* definition = helper.GetField()->GetFieldDefinition();
    // A later key field in the same walk replaces an earlier one, and an empty key counts as none
    // found.
    if (definition && definition->IsKeyField()) fKeyField = key;
}

bool16 TBFillTable::TBFindKeyFieldTagProcessor::ProcessTag(ITextModel*, int32, int32,
                                                           ITBTagBoundsAttrData* startMarker, ITBTagBoundsAttrData*,
                                                           bool16)
{
    // The three names come from the start marker; the end marker is not consulted.
    if (startMarker && startMarker->IsFieldMarker())
        Test(startMarker->GetProjectName(), startMarker->GetUniqueIdentifier(), startMarker->GetFieldName());
    return kTrue;
}

bool16 TBFillTable::TBFindKeyFieldTagProcessor::ProcessAdornedFrame(const UIDRef&, ITBPageItemData* data)
{
    // An inline frame carries the same three names in its page item data; other frame types are
    // ignored.
    if (data && data->GetType() == ITBPageItemData::kFieldFrame)
        Test(data->GetProjectName(), data->GetUniqueIdentifier(), data->GetFieldName());
    return kTrue;
}
