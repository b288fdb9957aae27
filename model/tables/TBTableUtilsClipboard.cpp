// Tables to and from the clipboard: selected records laid out as a new table of plain values,
// and a pasted table read cell by cell into an HTML table.

#include "TBTableUtils.h"

#include "ITBField.h"
#include "ITBHTMLTable.h"
#include "ITBProductGroupWrapper.h"
#include "TBTextUtils.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "tables/ITableFrame.h"
#include "tables/ITableModel.h"
#include "tables/ITableSpans.h"
#include "tables/TableAnchorUtils.h"
#include "tables/TableCommandUtils.h"
#include "tables/TablesIDs.h"
#include "text/IItemStrand.h"
#include "text/ITextModel.h"
#include "user/RangeProgressBar.h"

#include <boost/make_shared.hpp>

#include <algorithm>

namespace {

constexpr char16_t kTableContinued = 0x0017;
// Stripped from extracted cell text, so that it does not turn up as an invisible character in the
// HTML table.
constexpr char16_t kAttributeChar = 0xFEFF;

// Record wrappers are of types 0 and 3.
bool IsRecordWrapper(const ITBProductGroupWrapper* wrapper)
{
    return wrapper->GetType() == 0 || wrapper->GetType() == 3;
}

bool IsSelectedRecord(const ITBProductGroupWrapper* wrapper)
{
    return IsRecordWrapper(wrapper) && wrapper->GetSelected() == 1;
}

}  // namespace

// Searches depth first and returns the parent of the first selected record, that is, the level
// whose children are then laid out as rows. Null comes back when no record under the wrapper is
// selected.
ITBProductGroupWrapper* TBTableUtils::GetInsertionLevel(ITBProductGroupWrapper* wrapper)
{
    if (!wrapper) return nullptr;
    if (IsSelectedRecord(wrapper)) return wrapper->GetParent();
    for (int32 i = 0; i < wrapper->Length(); ++i)
        if (ITBProductGroupWrapper* found = GetInsertionLevel(wrapper->GetByIndex(static_cast<uint32>(i))))
            return found;
    return nullptr;
}

// Counts selected records at every depth, the wrapper itself included: a selected record holding
// two selected records gives 3.
int32 TBTableUtils::GetNumberOfRowsToInsert(ITBProductGroupWrapper* wrapper)
{
    if (!wrapper) return 0;
    int32 rows = IsSelectedRecord(wrapper) ? 1 : 0;
    for (int32 i = 0; i < wrapper->Length(); ++i)
        rows += GetNumberOfRowsToInsert(wrapper->GetByIndex(static_cast<uint32>(i)));
    return rows;
}

// The returned table carries a reference that passes to the caller, who has to hold it in an
// InterfacePtr or release it. Null means bad arguments or a failed step; header and footer counts
// may be 0.
ITableModel* TBTableUtils::CreateNewTable(ITextModel* story, int32 at, int32 headerRows, int32 bodyRows,
                                          int32 footerRows, int32 columns, const PMReal& rowHeight,
                                          const PMReal& columnWidth)
{
    if (!story || bodyRows < 1 || columns < 1) return nullptr;
    // All rows are made at once and the sections are set afterwards: 1 header, 5 body and 1 footer
    // row start as a table of 7 rows.
    const UIDRef ref = TableAnchorUtils::CreateAnchoredTable(story->GetUIDRef(), at,
                                                             headerRows + bodyRows + footerRows, columns);
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    InterfacePtr<ITableModel> table(ref, IID_ITABLEMODEL);
    if (!table) return nullptr;
    const int32 rows = headerRows + bodyRows + footerRows;
    // Takes over the new command's reference, runs it and reports the outcome as a bool. A null
    // command counts as a failure, and the global error code is reset either way.
    const auto run = [](ICommand* command) {
        InterfacePtr<ICommand> held(command);
        const ErrorCode result = held ? CmdUtils::ProcessCommand(held) : kFailure;
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return result == kSuccess;
    };
    if ((headerRows > 0 || footerRows > 0) &&
        !run(TableCommandUtils::CreateSetTableSectionsCmd(ref, headerRows, footerRows)))
        return nullptr;
    // A height or width of 0 leaves the host's.
    if (rowHeight > 0.0 && !run(TableCommandUtils::CreateResizeRowsCmd(ref, 0, rows, rowHeight))) return nullptr;
    if (columnWidth > 0.0 && ApplyColumnWidth(table, 0, columns, columnWidth) != kSuccess) return nullptr;
    return table.forget();
}

// Returns 0 when the text went in or the field has no content, otherwise 1. The content goes in at
// the start of the cell, ahead of text already there.
int32 TBTableUtils::InsertFieldIntoTableCell(ITBProject*, ITBRecord*, ITBField* field, const GridAddress& cell,
                                             ITableModel* table)
{
    InterfacePtr<ITextModel> story(TBTextUtils::QueryTextModelForTableModel(table));
    int32 start = 0;
    int32 length = 0;
    if (!field || !story || !TBTextUtils::GetTableCellStartLength(cell, table, start, length)) return 1;
    // Values only: the clipboard's table carries no field markers.
    if (field->GetContent().IsEmpty()) return 0;
    const bool inserted = TBTextUtils::InsertText(
        story.get(), boost::make_shared<WideString>(WideString(field->GetContent())), start);
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return inserted ? 0 : 1;
}

// An area of one row and several columns is filled sideways, record after record: two records with
// three selected fields each take columns 0 to 2 and 3 to 5 of a six-column area. Other areas get
// one row per record. The result is 1 for a missing level or table, a failed write or a cancel.
int32 TBTableUtils::InsertTheseProductsIntoThisTable(ITBProductGroupWrapper* level, ITableModel* table,
                                                     const GridArea& area)
{
    if (!level || !table) return 1;
    InterfacePtr<ITableSpans> spans(table, IID_ITABLESPANS);
    // Cells covered by a merged neighbour are left out, since the merged area's text belongs to
    // its anchor cell. With no spans interface, each valid address counts as writable.
    const auto writable = [&](const GridAddress& cell) {
        return table->IsValidGridAddress(cell) && (!spans || spans->IsAnchor(cell));
    };
    // A missing field or an unwritable cell gives 0, the same as a successful write, so the loops
    // go on; a failed insertion gives 1 and ends them.
    const auto write = [&](ITBProductGroupWrapper* child, int32 n, const GridAddress& cell) {
        ITBField* field = child->GetNthSelectedField(n);
        if (!field || !writable(cell)) return 0;
        const PMString name = field->GetName();
        return InsertFieldIntoTableCell(child->GetProjectForField(name), child->GetRecordForField(name), field, cell,
                                        table);
    };
    // Many records make a long copy: the user sees it go and may stop it, keeping the cells
    // written so far.
    RangeProgressBar bar(PMString("Inserting fields", PMString::kDontTranslateDuringCall), 0,
                         GetNumberOfRowsToInsert(level), kFalse, kTrue);
    const auto advance = [&bar](int32 position) {
        bar.SetPosition(position);
        return bar.WasCancelled() ? 1 : 0;
    };
    int32 stop = 0;
    if (area.GetRowCount() == 1 && area.GetColCount() > 1) {
        int32 i = 0;
        for (int32 c = 0; c < level->Length() && !stop; ++c) {
            ITBProductGroupWrapper* child = level->GetByIndex(static_cast<uint32>(c));
            if (!IsSelectedRecord(child)) continue;
            for (int32 j = 0; j < child->CountSelectedFields() && i < area.GetColCount() && !stop; ++j) {
                const GridAddress cell(area.Top(), area.Left() + i);
                stop = write(child, j, cell);
                if (writable(cell)) ++i;
            }
            if (!stop) stop = advance(c);
        }
        return stop ? 1 : 0;
    }
    // A row per selected record: unselected children take no row.
    int32 r = 0;
    for (int32 c = 0; c < level->Length() && !stop && r < area.GetRowCount(); ++c) {
        ITBProductGroupWrapper* child = level->GetByIndex(static_cast<uint32>(c));
        if (!IsSelectedRecord(child)) continue;
        // The smaller number wins: five selected fields in an area of three columns fill three
        // cells, and the other two are dropped.
        const int32 fields = std::min(child->CountSelectedFields(), area.GetColCount());
        for (int32 k = 0; k < fields && !stop; ++k) stop = write(child, k, GridAddress(area.Top() + r, area.Left() + k));
        if (!stop) stop = advance(r + 1);
        ++r;
    }
    return stop ? 1 : 0;
}

int32 TBTableUtils::InsertTableInClipboard(ITextModel* story, const RangeData& range, ITBProductGroupWrapper* wrapper)
{
    ITBProductGroupWrapper* level = GetInsertionLevel(wrapper);
    if (!story || !level) return 1;
    const int32 rows = GetNumberOfRowsToInsert(level);
    const int32 columns = level->CountSelectedFields();
    // Tested before the deletion below, so a selection with nothing to place leaves the range's
    // text untouched.
    if (rows < 1 || columns < 1) return 1;
    if (range.Length() > 0 && !TBTextUtils::DeleteText(story, range.Start(), range.Length())) return 1;
    InterfacePtr<ITableModel> table(CreateNewTable(story, range.Start(), 0, rows, 0, columns, 3.0, 80.0));
    if (!table) return 1;
    return InsertTheseProductsIntoThisTable(level, table, GridArea(0, 0, rows, columns)) == 0 ? 0 : 1;
}

int32 TBTableUtils::ExtractTableFromClipboard(ITableModel* host, ITBHTMLTable& table)
{
    if (!host) return 0;
    InterfacePtr<ITextModel> story(TBTextUtils::QueryTextModelForTableModel(host));
    InterfacePtr<ITableSpans> spans(host, IID_ITABLESPANS);
    const int32 rows = host->GetTotalRows().count;
    const int32 columns = host->GetTotalCols().count;
    for (int32 c = 0; c < columns; ++c) {
        for (int32 r = 0; r < rows; ++r) {
            // GetCell takes the column first, GridAddress the row first. The text is emptied
            // before the tests below, so covered and empty cells do not keep an older value.
            ITBHTMLTable::Cell& cell = table.GetCell(c, r);
            cell.fText = PMString();
            const GridAddress address(r, c);
            int32 start = 0;
            int32 length = 0;
            if (!story || (spans && !spans->IsAnchor(address)) ||
                !TBTextUtils::GetTableCellStartLength(address, host, start, length) || length <= 1)
                continue;
            // The length counts the end-of-cell character, which is left out here: a cell holding
            // AB has length 3 and two characters are read. A length of 1 is an empty cell, skipped
            // above.
            std::u16string text = story->GetText(start, length - 1).Units();
            text.erase(std::remove(text.begin(), text.end(), kAttributeChar), text.end());
            cell.fText = PMString(text);
        }
    }
    return 0;
}

// Reads the first table that can be reached from an anchor within the range and ignores later
// ones; 1 means that none was found. The range is clamped to the story, so an end of 50 in a story
// of 30 characters stops at 30.
int32 TBTableUtils::ExtractTableFromClipboard(ITextModel* story, const RangeData& range, ITBHTMLTable& table)
{
    if (!story) return 1;
    InterfacePtr<IItemStrand> items(static_cast<IItemStrand*>(story->QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND)));
    const int32 end = std::min(range.End(), story->TotalLength());
    for (int32 index = std::max(range.Start(), 0); index < end; ++index) {
        const char16_t c = story->GetText(index, 1).Units().front();
        if (c == kTableContinued || c != kTextChar_TableAnchor || !items) continue;
        const UID owned = items->GetOwnedUID(index, kTableFrameBoss);
        if (!owned.IsValid()) continue;
        InterfacePtr<ITableFrame> frame(story->GetUIDRef().GetDataBase(), owned, IID_ITABLEFRAME);
        InterfacePtr<ITableModel> model(frame ? frame->QueryModel() : nullptr);
        if (model) return ExtractTableFromClipboard(model.get(), table);
    }
    return 1;
}

// Searching backwards from position 0 lets rfind match only at the very start of the label, so the
// same text further in does not count. The comparison is case-sensitive.
bool16 TBTableUtils::IsMatrixTable(ITableModel* table)
{
    return GetTablesScriptLabel(table).Units().rfind(u"<matrixtable", 0) == 0 ? kTrue : kFalse;
}
