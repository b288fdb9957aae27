// Matrix tables: a template table whose label crosses the values of one field (rows) with the
// values of another (columns), a copy of the template's body columns per column value and of a
// template row per row value, each cell showing the record the two share. Columns past the
// label's most per table continue in copies of the template placed after it.

#include "TBProductStyle.h"

#include "ITBProductGroupWrapper.h"
#include "ITBTableAttributeUtils.h"
#include "ITBTableUtils.h"
#include "TBError.h"
#include "TBHostTableColumn.h"
#include "TBHostTableRow.h"
#include "TBID.h"
#include "TBMatrixTableOptions.h"
#include "TBMatrixTableResizing.h"
#include "TBRefCountedPtr.h"
#include "TBTableUtils.h"
#include "TBTemplateTableRows.h"
#include "TBTextUtils.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "scripting/IScriptLabel.h"
#include "tables/ICopyCellsCmdData.h"
#include "tables/ITableColumnWidths.h"
#include "tables/ITableFrame.h"
#include "tables/ITableModel.h"
#include "tables/ITableSpans.h"
#include "tables/TableAnchorUtils.h"
#include "tables/TableCommandUtils.h"
#include "tables/TablesIDs.h"
#include "text/IItemStrand.h"
#include "text/ITextModel.h"
#include "text/TextIDs.h"

#include <boost/make_shared.hpp>

#include <algorithm>

namespace {

using O = TBTableRowOptions;

// Builds the rows or columns of one axis from the tree that its options ask for. The range is
// applied after building, so its numbers count finished rows or columns and not records.
TBMatrixEntries EntriesOf(ITBProductGroupWrapper* tree, const TBMatrixAxisOptions& axis, bool16 rows)
{
    const TBRefCountedPtr<ITBProductGroupWrapper> held(TBMatrixTableOptions::QueryAxisTree(tree, axis), kFalse);
    TBMatrixEntries entries;
    TBMatrixTableOptions::BuildRowsOrColumns(entries, held.get(), axis.fField, rows);
    TBMatrixTableOptions::RemoveRowsOrColumns(entries, axis.fRangeStart, axis.fRangeCount);
    return entries;
}

// A table of the template's shape anchored right after it in its story: its sections,
// column widths, cells (text, attributes, styles, labels) and label. One reference.
ITableModel* QueryDuplicateAfter(ITableModel* table, ITextModel* story, int32 anchor)
{
    // The table's anchor takes one character, so anchor + 1 is the place right behind it: a table
    // anchored at 57 gets its copy at 58.
    const UIDRef made = TableAnchorUtils::CreateAnchoredTable(::GetUIDRef(story), anchor + 1,
                                                              table->GetTotalRows().count, table->GetTotalCols().count);
    if (made == UIDRef::gNull) {
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        throw TBError(__FILE__, __LINE__);
    }
    InterfacePtr<ITableModel> copy(made, IID_ITABLEMODEL);
    InterfacePtr<ITableColumnWidths> from(table, IID_ITABLECOLUMNWIDTHS);
    if (!copy || !from) throw TBError(__FILE__, __LINE__);
    // Takes over the reference to the command it is given, runs it and throws if it is null or
    // fails, with the global error code cleared first.
    const auto process = [](ICommand* made) {
        InterfacePtr<ICommand> command(made);
        if (!command) throw TBError(__FILE__, __LINE__);
        if (const ErrorCode result = CmdUtils::ProcessCommand(command); result != kSuccess) {
            ErrorUtils::PMSetGlobalErrorCode(kSuccess);
            throw TBError(result);
        }
    };
    // The sections are set before the cells are copied, so header and footer cells arrive in rows
    // that already are header and footer rows.
    process(
        TableCommandUtils::CreateSetTableSectionsCmd(made, table->GetHeaderRows().count, table->GetFooterRows().count));
    // Column by column, because each may have a width of its own.
    for (int32 c = 0; c < table->GetTotalCols().count; ++c)
        process(TableCommandUtils::CreateResizeColumnsCmd(made, c, 1, from->GetColumnWidth(c)));
    InterfacePtr<ICommand> cells(CmdUtils::CreateCommand(kCopyCellsCmdBoss));
    InterfacePtr<ICopyCellsCmdData> data(cells, IID_ICOPYCELLSCMDDATA);
    if (!cells || !data) throw TBError(__FILE__, __LINE__);
    data->Set(::GetUIDRef(table), table->GetTotalArea(), made, GridAddress(0, 0), ICopyCellsCmdData::kCopyEverything);
    // forget gives the reference up to process, which releases it after the run.
    process(cells.forget());
    const PMString label = TBTableUtils::GetTablesScriptLabel(table);
    // The label belongs to the table and not to its cells, so it is copied separately; an empty
    // one is not written.
    if (!label.IsEmpty() &&
        TBTableUtils::SetTableScriptLabel(copy, label, PMString(IScriptLabel::kDefaultScriptLabelKey)) != kSuccess)
        throw TBError(__FILE__, __LINE__);
    // The reference goes to the caller, who has to take it over without adding one.
    return copy.forget();
}

}  // namespace

// Reads the matrix options from the label, builds the row and column entries from the records, and
// fills one table after another until the columns are used up. A label that gives no options
// leaves the table untouched, while an axis without entries deletes it.
void TBProductStyle::PopulateMatrixTable(ITableModel* table, ITBProductGroupWrapper* wrapper, const PMString& label,
                                         ITBPaginationPageItemAttributes* attributes)
{
    Utils<ITBTableUtils> tableUtils;
    Utils<ITBTableAttributeUtils> attributeUtils;
    if (!table || !wrapper || !tableUtils || !attributeUtils) throw TBError(__FILE__, __LINE__);
    TBMatrixTableOptions options;
    if (!options.Read(label, table)) return;
    ITBProductGroupWrapper* source = wrapper;
    if (!options.fGroupName.IsEmpty()) {
        source = TBMatrixTableOptions::FindGroup(wrapper, options.fGroupName);
        // Without the group there is nothing the label asks to show.
        if (!source) throw TBError(kTBNoSuchProductGroupErr, options.fGroupName);
    }
    // The axes are built from a clone, so the work on them leaves the caller's wrapper alone. It
    // is declared before the rows and columns made from it and is therefore destroyed after them.
    ITBProductGroupWrapper* cloned = source->Clone();
    if (!cloned) throw TBError(__FILE__, __LINE__);
    const TBRefCountedPtr<ITBProductGroupWrapper> clone(cloned, kTrue);

    const TBMatrixEntries rows = EntriesOf(clone.get(), options.fRows, kTrue);
    if (rows.empty()) {
        DeleteTable(table);
        return;
    }
    const TBMatrixEntries columns = EntriesOf(clone.get(), options.fColumns, kFalse);
    if (columns.empty()) {
        DeleteTable(table);
        return;
    }

    InterfacePtr<ITextModel> story(tableUtils->QueryTextModel(table));
    if (!story) throw TBError(__FILE__, __LINE__);
    // Negative maximums are raised to 0 first, because the cast to size_t would turn them into
    // huge numbers.
    const size_t most = static_cast<size_t>(std::max<int32>(options.fMaxColumns, 0));
    InterfacePtr<ITableModel> current(table, IID_ITABLEMODEL);
    // With 12 columns and a maximum of 5, the rounds start at offsets 0, 5 and 10 and fill tables
    // of 5, 5 and 2 columns. In the first two rounds 12 and 7 columns are left, so a copy is made;
    // in the third only 2 are, next stays null and the loop ends.
    for (size_t offset = 0;;) {
        // Columns left for another table: an untouched copy of the template goes right after
        // this one before this one is filled.
        InterfacePtr<ITableModel> next;
        if (columns.size() - offset > most && most > 0) {
            const int32 anchor = tableUtils->GetAnchorIndex(current);
            if (anchor < 0) throw TBError(__FILE__, __LINE__);
            // The duplicate comes back with one reference, which this pointer takes over.
            next = InterfacePtr<ITableModel>(QueryDuplicateAfter(current, story, anchor));
        }
        const size_t count = std::min(most, columns.size() - offset);
        const TBMatrixEntries chunk(columns.begin() + static_cast<std::ptrdiff_t>(offset),
                                    columns.begin() + static_cast<std::ptrdiff_t>(offset + count));
        offset += count;
        // The rows are passed by value: those dropped from one table because they share no record
        // with its columns are there again for the next.
        const ErrorCode created =
            CreateMatrixTableWithThrow(current, rows, chunk, static_cast<int16>(options.fHeaderColumns),
                                       static_cast<int16>(options.fHeaderColumnsOnRight), options.fEmptyCellStyle,
                                       options.fEmptyCellContent, attributes);
        // The code for a deleted table ends up here too, so none of the steps below can touch a
        // table that no longer exists.
        if (created != kSuccess) {
            // No further table is filled: the untouched copy goes again.
            if (next) DeleteTable(next);
            break;
        }

        if (options.fTableWidth > 0) {
            const ColRange all = current->GetTotalCols();
            PMReal width = options.fTableWidth;
            int32 first = all.start, resized = all.count;
            // Header columns keep their widths and the others share what is left. With a table
            // width of 400, six columns, a left header of 80 and a right one of 60, 260 remain for
            // four columns from column 1 on, 65 each.
            if (options.fFixedHeaderWidths) {
                InterfacePtr<ITableColumnWidths> widths(current, IID_ITABLECOLUMNWIDTHS);
                if (!widths) throw TBError(__FILE__, __LINE__);
                for (int32 c = 0; c < options.fHeaderColumns && c < all.count; ++c)
                    width -= widths->GetColumnWidth(all.start + c);
                for (int32 c = 0; c < options.fHeaderColumnsOnRight && c < all.count; ++c)
                    width -= widths->GetColumnWidth(all.End() - 1 - c);
                first += options.fHeaderColumns;
                resized -= options.fHeaderColumns + options.fHeaderColumnsOnRight;
            }
            // Without columns to resize or width to share out, the widths stay as they are; this
            // also keeps the division away from 0.
            if (resized > 0 && width > 0 &&
                TBTableUtils::ApplyColumnWidth(current, first, resized, width / resized) != kSuccess)
                ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        }
        TBMatrixTableResizing::ProcessMatrixTableColumnResizing(current, options.GetColumnsMapper());
        // A collapsed table skips the finishing steps, but the loop still goes on to the next one.
        if (!HandleCollapsing(current)) {
            MergeSections(current, attributes);
            attributeUtils->ApplyColumnAttributes(current, static_cast<ITBProductStyle::eTableType>(4),
                                                  options.fTableWidth);
            // Strokes first, so that a copy into another table takes them along.
            if (options.fRemoveOuterStroke) tableUtils->TurnOffOuterStrokes(current);
            // The option counts from 1, with 0 for off, and the call counts from 0: an option of 2
            // passes 1.
            if (options.fRemoveInnerSpannedStroke > 0)
                tableUtils->TurnOffColumnVerticalStrokes(current, options.fRemoveInnerSpannedStroke - 1);
            if (!options.fCopyToTable.IsEmpty()) {
                TBMatrixTableResizing::CopyToTableWithScriptLabelID(current, options.fCopyToTable);
                // The filled table has served as the source of the copy and goes once that is
                // done; current is not used again before the next table replaces it.
                DeleteTable(current);
            }
        }
        if (!next || offset >= columns.size()) break;
        current = std::move(next);
    }
}

// Inserts the columns and rows behind the template's own, fills all cells, and deletes the
// template's body columns and rows last. The entries come by value because the creating methods
// cut them down to those that got a column or row. When nothing can be shown, the table is deleted
// and kTBMatrixTableDeletedCode returned, after which the caller must not use it.
ErrorCode TBProductStyle::CreateMatrixTableWithThrow(ITableModel* table, TBMatrixEntries rows, TBMatrixEntries columns,
                                                     int16 headerColumns, int16 headerColumnsOnRight,
                                                     const PMString& emptyCellStyle, const PMString& emptyCellContent,
                                                     ITBPaginationPageItemAttributes* attributes)
{
    if (!table) throw TBError(__FILE__, __LINE__);
    const RowRange header = table->GetHeaderRows();
    const RowRange body = table->GetBodyRows();
    const ColRange total = table->GetTotalCols();
    // The columns between the header columns: of five with one header column on each side, this is
    // start 1, count 3.
    const ColRange bodyColumns(total.start + headerColumns, total.count - headerColumns - headerColumnsOnRight);
    if (bodyColumns.count < 1) throw TBError(kTBMatrixNoBodyColumnErr, TBErrorNumberParameter(headerColumns));

    const auto createdColumns = CreateMatrixTableColumnsWithThrow(table, rows, columns, bodyColumns);
    std::vector<std::shared_ptr<TBHostTableRow>> createdRows;
    // Rows are copied after the columns are in place, so each copied row already has cells for
    // them, and they are checked against the columns that were kept.
    if (!createdColumns.empty()) createdRows = CreateMatrixTableRows(table, rows, columns);
    if (createdColumns.empty() || createdRows.empty()) {
        DeleteTable(table);
        return kTBMatrixTableDeletedCode;
    }

    // Counted with the template columns still present; the header columns on the right are found
    // from this end.
    const int32 totalColumns = table->GetTotalCols().count;
    ITBProductGroupWrapper* firstOfTable = nullptr;
    for (size_t r = 0; r < rows.size(); ++r) {
        // From here on, rows[r] and createdRows[r] belong together, as do columns[c] and
        // createdColumns[c].
        const TBHostTableRow& row = *createdRows[r];
        ITBProductGroupWrapper* firstOfRow = nullptr;
        for (size_t c = 0; c < columns.size(); ++c) {
            const TBHostTableColumn& column = *createdColumns[c];
            ITBProductGroupWrapper* const own = columns[c].FirstSharedWith(rows[r]);
            ITBProductGroupWrapper* shown = own;
            // A group row without a record of the column shows the column's first record
            // found in the rows after it.
            for (size_t later = r; !shown && !rows[r].fName.IsEmpty() && later < rows.size(); ++later)
                shown = rows[later].FirstSharedWith(columns[c]);
            // Areas end one past their last row and column: a row at 4 that is two rows high gives
            // top 4 and bottom 6. If no record was found, the cells get the content and style for
            // empty cells.
            const int32 top = row.GetRowNumber(), left = column.GetColumnNumber();
            PopulateCell(table, GridArea(top, left, top + row.GetNumberOfRows(), left + column.GetNumberOfColumns()),
                         shown, emptyCellStyle, emptyCellContent, attributes);
            // The row's header columns name the row by a record of its own, not one lent by a
            // later row.
            if (own && !firstOfRow) firstOfRow = own;
            // The first record shown anywhere in the table fills the corner cells of the header
            // and the footer below.
            if (shown && !firstOfTable) firstOfTable = shown;
        }
        const int32 top = row.GetRowNumber(), bottom = top + row.GetNumberOfRows();
        if (headerColumns > 0)
            PopulateCell(table, GridArea(top, 0, bottom, headerColumns), firstOfRow, emptyCellStyle, emptyCellContent,
                         attributes);
        if (headerColumnsOnRight > 0)
            PopulateCell(table, GridArea(top, totalColumns - headerColumnsOnRight, bottom, totalColumns), firstOfRow,
                         emptyCellStyle, emptyCellContent, attributes);
    }

    // Read only now, because the inserted rows have pushed the footer down. The header starts at
    // row 0 and has not moved.
    const RowRange footer = table->GetFooterRows();
    if (header.count > 0) {
        if (headerColumns > 0)
            PopulateCell(table, GridArea(0, 0, header.count, headerColumns), firstOfTable, emptyCellStyle,
                         emptyCellContent, attributes);
        if (headerColumnsOnRight > 0)
            PopulateCell(table, GridArea(0, totalColumns - headerColumnsOnRight, header.count, totalColumns),
                         firstOfTable, emptyCellStyle, emptyCellContent, attributes);
    }
    if (footer.count > 0) {
        if (headerColumns > 0)
            PopulateCell(table, GridArea(footer.start, 0, footer.End(), headerColumns), firstOfTable, emptyCellStyle,
                         emptyCellContent, attributes);
        if (headerColumnsOnRight > 0)
            PopulateCell(table, GridArea(footer.start, totalColumns - headerColumnsOnRight, footer.End(), totalColumns),
                         firstOfTable, emptyCellStyle, emptyCellContent, attributes);
    }

    Utils<ITBTableAttributeUtils> attributeUtils;
    if (!attributeUtils) throw TBError(__FILE__, __LINE__);
    // The header cells above a column show its first record from the top, and the footer cells its
    // first from the bottom. With records in rows 1, 3 and 4, these are the records of rows 1 and
    // 4.
    for (size_t c = 0; c < columns.size(); ++c) {
        const TBHostTableColumn& column = *createdColumns[c];
        // Only the left and right edges are used; the rows are filled in for the header and the
        // footer separately.
        const GridArea across(0, column.GetColumnNumber(), 0, column.GetColumnNumber() + column.GetNumberOfColumns());
        ITBProductGroupWrapper* head = nullptr;
        for (size_t r = 0; r < rows.size() && !head; ++r) head = columns[c].FirstSharedWith(rows[r]);
        if (head) {
            if (header.count > 0)
                PopulateCell(table, GridArea(0, across.Left(), header.count, across.Right()), head, emptyCellStyle,
                             emptyCellContent, attributes);
            attributeUtils->ApplyFieldSpecifiedColumnWidthsToColumn(table, column.GetColumnNumber(), head);
        }
        if (footer.count > 0) {
            ITBProductGroupWrapper* foot = nullptr;
            // Testing r before lowering it lets an unsigned index run down to 0 without wrapping:
            // three rows are visited as 2, 1, 0.
            for (size_t r = rows.size(); r-- > 0 && !foot;) foot = columns[c].FirstSharedWith(rows[r]);
            PopulateCell(table, GridArea(footer.start, across.Left(), footer.End(), across.Right()), foot,
                         emptyCellStyle, emptyCellContent, attributes);
        }
    }

    // If all the columns or all the body rows are still just the template's, deleting those would
    // leave no matrix, so the whole table goes.
    const ColRange now = table->GetTotalCols();
    if ((now.start == bodyColumns.start && now.count == bodyColumns.count) ||
        (table->GetBodyRows().start == body.start && table->GetBodyRows().count == body.count)) {
        DeleteTable(table);
        return kTBMatrixTableDeletedCode;
    }
    // Deleting the template shifts the copies, whose stored row and column numbers were needed
    // until here. The ranges taken at the start still hold, because every copy was inserted behind
    // them.
    InterfacePtr<ICommand> remove(
        TableCommandUtils::CreateDeleteColsCmd(::GetUIDRef(table), bodyColumns.start, bodyColumns.count));
    if (!remove) throw TBError(__FILE__, __LINE__);
    if (const ErrorCode removed = CmdUtils::ProcessCommand(remove); removed != kSuccess) {
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return removed;
    }
    return DeleteTableRows(table, body);
}

// Makes one copy of a template column for each entry that shares a record with some row. An entry
// without a match, a template column or a copy is dropped. On return, columns holds exactly the
// entries that have a column, in the same order as the result.
std::vector<std::shared_ptr<TBHostTableColumn>> TBProductStyle::CreateMatrixTableColumnsWithThrow(
    ITableModel* table, const TBMatrixEntries& rows, TBMatrixEntries& columns, const ColRange& bodyColumns)
{
    TBHostTableColumns templates = InspectTableStructureForHorizontalPopulation(table, &bodyColumns);
    std::vector<std::shared_ptr<TBHostTableColumn>> created;
    // One past the template's body columns, so new columns stand before the header columns on the
    // right: with start 1 and count 3 this is 4, and the first copy goes in behind column 3.
    int32 insertion = bodyColumns.End();
    TBMatrixEntries kept;
    for (TBColumnOrRowRecords& entry : columns) {
        if (TBMatrixTableOptions::CrossReferenceEmpty(entry, rows)) continue;
        TBHostTableColumn* column = templates.GetNextColumn();
        if (!column) continue;
        std::unique_ptr<TBHostTableColumn> copy = column->InsertCopyOfColumnWithThrow(table, insertion - 1, kFalse);
        if (!copy) continue;
        TBMatrixTableResizing::TakeColumnWidths(table, column->GetColumnNumber(), copy->GetColumnNumber(),
                                                copy->GetNumberOfColumns());
        insertion += copy->GetNumberOfColumns();
        // Both lists grow together; CreateMatrixTableWithThrow relies on equal indexes.
        created.emplace_back(std::move(copy));
        kept.push_back(std::move(entry));
    }
    columns = std::move(kept);
    return created;
}

// The counterpart for rows: it copies a template row for each entry that shares a record with the
// columns already kept, and cuts rows down to the entries that got one.
std::vector<std::shared_ptr<TBHostTableRow>> TBProductStyle::CreateMatrixTableRows(ITableModel* table,
                                                                                   TBMatrixEntries& rows,
                                                                                   const TBMatrixEntries& columns)
{
    TBTableStructure structure;
    structure.InspectTableStructureForMatrixTableRowPopulation(table);
    std::vector<std::shared_ptr<TBHostTableRow>> created;
    // The last body row itself, not one past it as for columns. With body rows 1 to 3 this is 3; a
    // copy two rows high takes 4 and 5, and insertion moves to 5.
    int32 insertion = table->GetBodyRows().End() - 1;
    TBMatrixEntries kept;
    for (TBColumnOrRowRecords& entry : rows) {
        if (TBMatrixTableOptions::CrossReferenceEmpty(entry, columns)) continue;
        TBHostTableRow* row = nullptr;
        // A named entry is a group. It takes a header row meant for groups or, failing that, a
        // body row meant for groups; an unnamed entry takes a body row meant for records. If the
        // template has no such row, the entry is not shown.
        if (!entry.fName.IsEmpty()) {
            row = structure.GetNextRow(entry.fName, O::kRowTypeHeader, O::kPopulateWithGroup);
            if (!row) row = structure.GetNextRow(entry.fName, O::kRowTypeBody, O::kPopulateWithGroup);
        } else {
            row = structure.GetNextRow(PMString(), O::kRowTypeBody, O::kPopulateWithRecord);
        }
        if (!row) continue;
        std::unique_ptr<TBHostTableRow> copy = row->InsertCopyOfRow(table, insertion, 15, kTrue);
        if (!copy) continue;
        insertion += copy->GetNumberOfRows();
        created.emplace_back(std::move(copy));
        kept.push_back(std::move(entry));
    }
    rows = std::move(kept);
    return created;
}

void TBProductStyle::PopulateCell(ITableModel* table, const GridArea& area, ITBProductGroupWrapper* record,
                                  const PMString& emptyCellStyle, const PMString& emptyCellContent,
                                  ITBPaginationPageItemAttributes* attributes)
{
    InterfacePtr<ITableSpans> spans(table, IID_ITABLESPANS);
    if (!table || !spans) throw TBError(__FILE__, __LINE__);
    // In merged cells only the top left address counts, so the cell is filled once: if the cell at
    // row 2, column 1 spans two columns, the address at column 2 is passed over.
    for (const GridAddress& cell : table->GetCellsInArea(area))
        if (table->IsValidGridAddress(cell) && spans->GetCellArea(cell).GetTopLeft() == cell)
            PopulateCell(table, cell, record, emptyCellStyle, emptyCellContent, attributes);
}

// With a record, the fields in the cell are filled and its style is applied again. Without one,
// the design text gives way to the content for empty cells, followed by their style if one is
// named. Style errors are thrown with their message.
void TBProductStyle::PopulateCell(ITableModel* table, const GridAddress& cell, ITBProductGroupWrapper* record,
                                  const PMString& emptyCellStyle, const PMString& emptyCellContent,
                                  ITBPaginationPageItemAttributes* attributes)
{
    Utils<ITBTableUtils> tableUtils;
    Utils<ITBTableAttributeUtils> attributeUtils;
    if (!tableUtils || !attributeUtils) throw TBError(__FILE__, __LINE__);
    InterfacePtr<ITextModel> story(tableUtils->QueryTextModel(table));
    if (!story) throw TBError(__FILE__, __LINE__);
    int32 start = 0, length = 0;
    // A cell holding only its end-of-cell character has nothing to fill or replace.
    if (!tableUtils->GetCellTextModelStartAndLength(table, cell, start, length) || length <= 1) return;
    PMString message;
    if (record) {
        // The end-of-cell character stays out of the range: a cell starting at 30 with length 8
        // has the 7 characters from 30 to 36 processed.
        ProcessTextRange(story, start, length - 1, record, attributes, kTrue);
        bool16 later = kFalse;
        if (const ErrorCode code = attributeUtils->ReapplyCellStyle(table, cell, record, &message, &later);
            code != kSuccess)
            throw TBError(code, message, kTrue);
        return;
    }
    if (emptyCellContent.IsEmpty()) {
        TBTextUtils::DeleteText(story, start, length - 1);
    } else {
        // The table attribute characters at the start of the cell stay.
        int32 from = start;
        // With start 30 and length 8, end is 37. If two attribute characters lead, from becomes
        // 32, five characters are deleted there and the new content takes their place.
        const int32 end = start + length - 1;
        while (from < end && attributeUtils->IsTableAttributeChar(story, from)) ++from;
        const auto content = boost::make_shared<WideString>(WideString(emptyCellContent));
        // Nothing but attribute characters, so nothing is deleted and the content goes in at the
        // start of the cell.
        if (end - from < 1) {
            TBTextUtils::InsertText(story, content, start);
        } else {
            TBTextUtils::DeleteText(story, from, end - from);
            TBTextUtils::InsertText(story, content, from);
        }
    }
    if (!emptyCellStyle.IsEmpty()) {
        if (const ErrorCode code =
                attributeUtils->ApplyCellStyle(table, cell, emptyCellStyle, kFalse, &message, nullptr, kTrue, kFalse);
            code != kSuccess)
            throw TBError(code, message, kTrue);
    }
}

// Adds the given number of column copies to the right of the table without filling them, and keeps
// the template columns. The flag is used as a number: in a table of four columns, kTrue leaves
// three body columns from column 1 on. Errors come back as codes and a TBError does not leave the
// method.
ErrorCode TBProductStyle::CreateMatrixTable2(ITableModel* table, int32 copies, bool16 headerColumns)
{
    if (!table) return kFailure;
    const ColRange total = table->GetTotalCols();
    const ColRange body(total.start + headerColumns, total.count - headerColumns);
    if (body.count <= 0) return kFailure;
    try {
        TBHostTableColumns templates = InspectTableStructureForHorizontalPopulation(table, &body);
        // The end of the whole table is also the end of the body here, since header columns stand
        // only on the left.
        int32 insertion = total.End();
        for (int32 n = 0; n < copies; ++n) {
            TBHostTableColumn* column = templates.GetNextColumn();
            // Without a template column to copy, the loop ends early and the result is still
            // kSuccess.
            if (!column) break;
            std::unique_ptr<TBHostTableColumn> copy = column->InsertCopyOfColumnWithThrow(table, insertion - 1, kFalse);
            if (!copy) throw TBError(__FILE__, __LINE__);
            TBMatrixTableResizing::TakeColumnWidths(table, column->GetColumnNumber(), copy->GetColumnNumber(),
                                                    copy->GetNumberOfColumns());
            insertion += copy->GetNumberOfColumns();
        }
    } catch (const TBError& failure) {
        // An exception that carries the success code is reported as kFailure, so a caught error
        // can't look like a finished table.
        return failure.GetErrorCode() != kSuccess ? failure.GetErrorCode() : kFailure;
    }
    return kSuccess;
}
