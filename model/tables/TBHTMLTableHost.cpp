// The HTML table and host tables: inserting, adapting, filling and reading back.

#include "TBHTMLTable.h"

#include "ITBClassFactory.h"
#include "ITBDebugUtils.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBRecord.h"
#include "ITBTableAttributeUtils.h"
#include "ITBTablePopulationData.h"
#include "ITBTextOptions.h"
#include "ITBTextStyler.h"
#include "ITBUtils.h"
#include "TBError.h"
#include "TBHTMLTextFragment.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBEmbeddedCommandParser.h"
#include "TBHostTableRow.h"
#include "TBID.h"
#include "TBNumericOptions.h"
#include "TBRefCountedPtr.h"
#include "TBStringUtils.h"
#include "TBTableUtils.h"
#include "TBTextUtils.h"

#include "base/GridAddress.h"
#include "base/PMPoint.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "tables/ITableLastBodyRow.h"
#include "tables/ITableModel.h"
#include "tables/ITableSpans.h"
#include "tables/TableCommandUtils.h"
#include "tables/TableStyleUtils.h"
#include "text/IStyleGroupManager.h"
#include "text/IStyleInfo.h"
#include "text/StyleUtils.h"
#include "text/ITextModel.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace {

// One host step: false (and the global error reset) when it failed. The fill goes on either way.
bool Step(ErrorCode code)
{
    // Both signs of failure count: the code the step returned and the global error it may have
    // set. The global error is read before the reset below, since that reset would wipe out the
    // evidence.
    const bool ok = code == kSuccess && ErrorUtils::PMGetGlobalErrorCode() == kSuccess;
    // Cleared after success too, so that an error left by one step is not charged to the next.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return ok;
}

// Takes over the reference to the command, so callers can pass a freshly created one straight in.
// A null command counts as a failed step, not as nothing to do.
bool Run(ICommand* command)
{
    InterfacePtr<ICommand> held(command);
    return Step(held ? CmdUtils::ProcessCommand(held) : kFailure);
}

// Counts header, body and footer rows together. It asks the host again at every call, which the
// merge loop in FillTable relies on to notice rows that a merge took away.
int32 Rows(ITableModel* table)
{
    return table->GetTotalRows().count;
}

// Like Rows, asks the host afresh. Keep a copy only where no merge can change the count in
// between.
int32 Columns(ITableModel* table)
{
    return table->GetTotalCols().count;
}

// The cell's text between the attribute characters that carry its options (at either end), so
// that replacing it keeps the options the fill gave the cell.
void TextBetweenOptions(ITextModel* story, int32& start, int32& length)
{
    // The last character of the cell's range is left out of the text, so a caller that deletes the
    // resulting range never deletes that character. A range of length 0 gives an empty text.
    const std::u16string text = story->GetText(start, std::max(length - 1, 0)).Units();
    size_t first = 0;
    size_t last = text.size();
    while (first < last && text[first] == 0xFEFF) ++first;
    while (last > first && text[last - 1] == 0xFEFF) --last;
    // Both values now describe the inner text. With start 40, length 8 and one option character at
    // either end, seven characters are read, first is 1 and last is 6, so start becomes 41 and
    // length 5.
    start += static_cast<int32>(first);
    length = static_cast<int32>(last - first);
}

// Asked before a cell is touched, because a position that exists in this table need not be a valid
// address in the host table.
bool HasHostCell(ITableModel* table, const GridAddress& address)
{
    return table->IsValidGridAddress(address) != kFalse;
}

// The cleansing options `options` over `text`, for no record.
void Cleanse(PMString& text, const PMString& options)
{
    Utils<ITBClassFactory> factory;
    std::unique_ptr<ITBTextOptions> cleansing(factory ? factory->NewTextOptions() : nullptr);
    if (!cleansing) return;
    // The options must be set before the replace set is built from them, and both must precede the
    // cleansing.
    cleansing->SetCleansingOptions(options);
    cleansing->BuildReplaceSet();
    PMString out;
    // The result goes to a separate string, so text keeps its old value when cleansing reports
    // failure.
    if (cleansing->ApplyCleansing(PMString(), nullptr, text, out)) text = out;
}

// `text` run as field commands for the record; unchanged when they fail.
void RunCommands(ITBProject* project, ITBRecord* record, const PMString& commands, PMString& text)
{
    // The error text is dropped: callers can tell a failure only by the text having stayed the
    // same.
    TBEmbeddedCommandParser parser(project);
    PMString result;
    PMString error;
    if (parser.ParseAndExecuteRecordOnlyCommands(project, record, commands, result, &error)) text = result;
}

// Uses the factory without testing it, so a caller must have made sure there is one, as
// QueryRecordForRow does. The record is given as the owner of the content and must not be null.
void AddField(ITBRecord* record, const PMString& name, ITBFieldDefinition::eFieldType type, const PMString& content)
{
    Utils<ITBClassFactory> factory;
    TBRefCountedPtr<ITBFieldDefinition> definition(factory->NewFieldDefinition(), kTrue);
    definition->SetName(name);
    definition->SetType(type);
    TBRefCountedPtr<ITBField> field(factory->NewField(), kTrue);
    field->SetFieldDefinition(definition.get());
    field->SetContent(content, ITBField::kContentSourceDefault, record);
    // Raw and formatted content are set to the same text, so a command reads the same value
    // whichever of the two it asks for.
    field->SetFormattedContent(content);
    record->AddField(field.get());
}

// The table style of that name, or its name's nearest match; invalid when there is none.
UID FindTableStyle(IDataBase* db, const PMString& name)
{
    // An empty name gives no manager and so leaves at the next line, before a nearest match could
    // be looked for.
    InterfacePtr<IStyleGroupManager> manager(
        name.IsEmpty() ? nullptr : StyleUtils::QueryStyleGroupManager(db, IStyleInfo::kTableStyle));
    if (!manager) return kInvalidUID;
    PMString lookup(name);
    // A style name is the user's own text and must be compared as it stands, not looked up as a
    // translation key.
    lookup.SetTranslatable(kFalse);
    // An exact match wins; the looser search runs only when there is none.
    if (const UID style = manager->FindByName(lookup); style.IsValid()) return style;
    Utils<ITBUtils> utils;
    return utils ? utils->FindStyleByName(manager, lookup) : kInvalidUID;
}

}  // namespace

// ---- Inserting

bool16 TBHTMLTable::Insert(ITextModel* story, int32 index, ITBProject* project, ITBRecord* record,
                           ITBFieldDefinition* definition)
{
    // All the refusals down to the row and column check come before the command sequence opens, so
    // they leave nothing to undo.
    if (!story) return kFalse;
    PMPoint frame(0.0, 0.0);
    if (!TBTextUtils::ComputeFrameDimensions(story, index, frame) || frame.X() <= 0.0) return kFalse;
    const int32 columns = GetColCount();
    if (GetRowCount() < 1 || columns < 1) return kFalse;
    int32 header = 0;
    int32 body = 0;
    int32 footer = 0;
    GetHeaderBodyCount(header, body, footer);
    // The table's own width wins over the frame's. With no width set, a frame 300 points wide and
    // 4 columns give 75 points for a column. The check above keeps the divisor from being zero.
    const PMReal columnWidth = (fTableWidth > 0.0 ? fTableWidth : frame.X()) / columns;

    // The new table and its fill are one step; a refused table leaves the story as it was.
    TBAbortableCmdSequenceContext sequence(1);
    // The sequence starts in state 1 and is set to 0 only at the end, so the early return for a
    // table that could not be created leaves it at 1.
    sequence.SetName(PMString("kTBInsertTableCmd"));
    InterfacePtr<ITableModel> table(
        TBTableUtils::CreateNewTable(story, index, header, body, footer, columns, 0.0, columnWidth));
    if (!table) return kFalse;
    const UIDRef tableRef = ::GetUIDRef(table.get());
    // The style's regions give their cells their cell styles; the cells' own styles, applied
    // by the fill, win over them.
    if (const UID style = FindTableStyle(tableRef.GetDataBase(), fTableStyle); style.IsValid() &&
        Run(TableStyleUtils::CreateApplyTableStyleCmd(tableRef, UIDRef(tableRef.GetDataBase(), style), kFalse, kFalse)))
        TBTableUtils::ApplyCellStylesFromTableStyle(table, style);
    // The index of the last body row, counted from zero over the whole table: 1 header row and 5
    // body rows give 5. Tables that do not carry this interface are passed over.
    if (InterfacePtr<ITableLastBodyRow> told(table, IID_ITABLELASTBODYROW); told) told->Set(header + body - 1);
    // A fill that failed somewhere still leaves a table the user can see and undo.
    if (const int32 failed = FillTable(project, record, definition, table, fColumnSizing, kFalse, kFalse, 1, kFalse))
        if (Utils<ITBDebugUtils> log; log)
            log->SuperLog(ITBDebugUtils::kLogWarning, "HTML table inserted with %d failed steps\n", failed);
    // Reached even when steps of the fill failed, so their count is logged but does not take the
    // table back.
    sequence.SetState(0);
    return kTrue;
}

// ---- Filling

int32 TBHTMLTable::FillTable(ITBProject* project, ITBRecord* record, ITBFieldDefinition* definition,
                             ITableModel* table, int32 sizing, bool16 skipHeader, bool16 skipFooter,
                             int32 firstColumn, bool16 applyColumnAttributes)
{
    // A missing table or story counts as one failed step. Otherwise the result is the number of
    // steps that failed, with 0 for a clean fill.
    if (!table) return 1;
    InterfacePtr<ITextModel> story(TBTextUtils::QueryTextModelForTableModel(table));
    if (!story) return 1;
    TBAbortableCmdSequenceContext sequence(0);
    int32 failed = 0;
    // Failures are added up and never end the fill, so one bad cell does not cost the cells after
    // it.
    const auto count = [&failed](bool ok) {
        if (!ok) ++failed;
    };
    PMReal width = TBTableUtils::GetTableWidth(table);
    // Sizes and column options are set while the host grid is still unmerged. The merges further
    // down can take away rows and columns, after which the row and column numbers used here would
    // no longer fit.
    failed += SetRowHeights(table);
    failed += SetColumnWidths(table);
    failed += ApplyTabrovaAttrs(table);

    InterfacePtr<ITBTextStyler> styler(static_cast<ITBTextStyler*>(CreateObject(kTBTextStylerBoss, IID_ITBTEXTSTYLER)));
    Utils<ITBTableAttributeUtils> attributes;
    // The smaller of the two row counts, so that a table larger than the host is cut off and a
    // larger host keeps its extra rows untouched.
    const int32 rows = std::min(Rows(table), GetRowCount());
    // Counted once: the count walks every row.
    const int32 columns = std::min(Columns(table), GetColCount());
    for (int32 i = 0; i < rows; ++i) {
        // The row's first cell speaks for the whole row: its flags alone decide whether the row is
        // skipped as header or footer.
        const Cell& first = GetCell(0, i);
        if ((skipHeader && first.fHeader) || (skipFooter && first.fFooter)) continue;
        // firstColumn counts from one: 3 starts the fill at index 2 and leaves the first two host
        // columns alone. Values below 1 are treated as 1.
        for (int32 m = std::max(firstColumn - 1, 0); m < columns; ++m) {
            Cell& cell = GetCell(m, i);
            // Mind the order: GetCell takes the column first, GridAddress the row first.
            const GridAddress address(i, m);
            if (!HasHostCell(table, address)) continue;
            int32 start = 0;
            int32 length = 0;
            const bool found = TBTextUtils::GetTableCellStartLength(address, table, start, length) != kFalse;
            if (!found) continue;
            TextBetweenOptions(story, start, length);
            // A span of 0 marks a cell covered by a neighbour's span. Its old host text is
            // removed, so that it does not end up in the merged cell, and nothing is written in
            // its place.
            if (cell.fColSpan == 0 || cell.fRowSpan == 0) {
                if (length > 0) count(TBTextUtils::DeleteTextAroundFrames(story, start, length) != kFalse);
                continue;
            }
            // A cell with a parsed fragment is written by the fragment itself. It skips the plain
            // text path below, and with it the formatting from the host cell's label.
            if (auto* fragment = static_cast<TBHTMLTextFragment*>(cell.GetContentFragment())) {
                int32 inserted = 0;
                fragment->InsertParsedText(story, start, inserted, kFalse);
                // The insertion's own result is not looked at here; passing success makes Step
                // judge by the global error alone.
                count(Step(kSuccess));
            } else {
                // The old text must go before the new is inserted, as start was measured once and
                // serves for both.
                if (length > 0) count(TBTextUtils::DeleteTextAroundFrames(story, start, length) != kFalse);
                TBStringUtils::StripWhiteSpace(cell.fText);
            }
            if (styler && !cell.GetContentFragment()) {
                // Must run before the text is copied and before the style is applied below: it may
                // rewrite both the cell's fText and its fStyleName.
                ApplyCellFormattingOptions(project, record, definition, table, address, cell, i);
                PMString text(cell.fText);
                // Entities are decoded in a copy, so the cell keeps its text in the encoded form.
                styler->DecodeEntities(text);
                int32 inserted = 0;
                if (!text.IsEmpty())
                    styler->InsertText(definition, record, story, project, start, text, inserted, kTrue, kFalse);
                count(Step(kSuccess));
            }
            if (!cell.fStyleName.IsEmpty() && attributes)
                count(Step(attributes->ApplyCellStyle(table, address, cell.fStyleName, kTrue, nullptr, nullptr, kTrue,
                                                      kTrue)));
            if (cell.fVerticalAlignment != Cell::kAlignNone)
                count(Step(TBTableUtils::ApplyCellVerticalJustification(table, address, cell.fVerticalAlignment)));
            if (cell.fRotation != 0.0) count(Step(TBTableUtils::ApplyCellRotation(table, address, cell.fRotation)));
        }
    }

    // Spans become host merges, clamped to the host table; the columns and rows a merge
    // takes away go from this table too.
    InterfacePtr<ITableSpans> spans(table, IID_ITABLESPANS);
    // The bounds are kept in variables because merges shrink this table during the loop; both are
    // brought up to date where rows or columns are removed.
    int32 n = GetRowCount();
    int32 htmlColumns = GetColCount();
    for (int32 j = 0; j < n; ++j) {
        // From right to left, so that removing columns to the right of the current one does not
        // shift a column still to be visited in this row.
        for (int32 col = htmlColumns - 1; col >= 0; --col) {
            Cell& cell = GetCell(col, j);
            if (cell.fColSpan == 0 || cell.fRowSpan == 0) continue;
            if (cell.fColSpan == 1 && cell.fRowSpan == 1) continue;
            const int32 hostColumns = Columns(table);
            const int32 hostRows = Rows(table);
            if (col >= hostColumns || j >= hostRows) continue;
            // Clamped before the area is built. In a host of 4 columns, a span of 3 at column 2
            // becomes 2. A cell clamped down to one by one is not merged at all.
            cell.fColSpan = std::min<int32>(cell.fColSpan, hostColumns - col);
            cell.fRowSpan = std::min(cell.fRowSpan, hostRows - j);
            // The bottom and right edges are exclusive: a cell at row 2, column 1 spanning 2 rows
            // and 3 columns gives the area (2, 1, 4, 4).
            const GridArea area(j, col, j + cell.fRowSpan, col + int32{cell.fColSpan});
            if (spans && spans->CanMerge(area) && (cell.fColSpan > 1 || cell.fRowSpan > 1))
                count(Run(TableCommandUtils::CreateMergeCellsCmd(::GetUIDRef(table), area)));
            cell.fColSpan = 1;
            // Whether the merge took columns away is found by counting before and after. If the
            // host went from 5 columns to 4, one column right of the anchor is removed here, so
            // that the same index means the same column in both tables.
            if (hostColumns > Columns(table)) {
                for (int32 gone = hostColumns - Columns(table); gone > 0; --gone) RemoveColumn(col + 1);
                htmlColumns = GetColCount();
            }
            // The same for rows. The loop's limit n falls with each one removed, or the loop would
            // run past the table's end.
            for (int32 gone = hostRows - Rows(table); gone > 0; --gone) {
                RemoveRow(j + 1);
                --n;
            }
        }
    }

    if (applyColumnAttributes) {
        // The count is read again on each pass, as the merges may have left fewer columns than the
        // fill began with.
        for (int32 column = 0; column < Columns(table); ++column) {
            const Cell* top = PeekCell(column, 0);
            if (top && top->fWidthMode == Cell::kWidthFitToText)
                count(Step(TBTableUtils::ResizeColumnToFitContent(table, column, 0)));
        }
    }
    // Comes after text, styles and merges, because it measures the finished cells. It replaces
    // widths set by SetColumnWidths wherever a text was measured.
    if (sizing != kColumnsFixed) {
        failed += AutoSizeTable(table);
        // Measured again, since the column attributes at the end are given the table's width.
        width = TBTableUtils::GetTableWidth(table);
    }
    if (attributes) {
        // Section by section, so that each merge request covers header, body or footer rows and
        // none reaches across the border between them.
        for (RowRange section : {table->GetHeaderRows(), table->GetBodyRows(), table->GetFooterRows()}) {
            if (section.count > 0) attributes->MergeCells(table, section);
            ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        }
        if (applyColumnAttributes) {
            attributes->HandleCollapsing(table);
            ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        }
        attributes->ApplyColumnAttributes(table, static_cast<ITBProductStyle::eTableType>(1), width);
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    }
    return failed;
}

// Does nothing, and reports no failure, unless both tables have the same number of rows; otherwise
// row i here might not be row i in the host.
int32 TBHTMLTable::SetRowHeights(ITableModel* table)
{
    if (!table || GetRowCount() != Rows(table)) return 0;
    int32 failed = 0;
    for (int32 i = 0; i < GetRowCount(); ++i) {
        // The height is taken from the row's first cell. Heights given on later cells of the row
        // are not read.
        const Cell* first = PeekCell(0, i);
        if (!first || first->fHeightText.IsEmpty()) continue;
        PMReal height;
        // A height that cannot be read or is not positive leaves the row as it is and is not
        // counted as a failure.
        if (TBStringUtils::ConvertStringToPoints(first->fHeightText, height, kFalse, ::GetUIDRef(table).GetDataBase()) !=
                kSuccess ||
            height <= 0.0)
            continue;
        if (!Run(TableCommandUtils::CreateResizeRowsCmd(::GetUIDRef(table), i, 1, height))) ++failed;
    }
    return failed;
}

// Answers points, or -1 for a text that gives no usable width. Callers must test for -1 before
// using the result.
PMReal TBHTMLTable::ComputeColumnWidth(const PMString& text, const PMReal& tableWidth, ITableModel* table)
{
    const std::u16string& units = text.Units();
    PMReal width = -1.0;
    // A percentage is taken of the table's width: "25%" of 400 points gives 100. Percentages of
    // zero or less, or above 500, are refused.
    if (const size_t percent = units.find(u'%'); percent != std::u16string::npos) {
        std::u16string rest(units);
        rest.erase(percent, 1);
        bool error = false;
        const double p = PMString(rest).GetAsDouble(&error);
        if (error || !(PMReal(p) > 0.0) || PMReal(p) > 500.0) return -1.0;
        width = tableWidth / 100.0 * p;
    } else if (TBStringUtils::ConvertStringToPoints(text, width, kTrue, table ? ::GetUIDRef(table).GetDataBase() : nullptr) !=
               kSuccess) {
        return -1.0;
    }
    // The limit holds for both kinds of width: "50%" of a table 1200 points wide comes to 600 and
    // so gives -1.
    return width > 0.0 && width < 500.0 ? width : PMReal(-1.0);
}

// Works only when the column counts agree. Rows are taken from the top, so where several rows give
// a width for the same column, the last one stands.
int32 TBHTMLTable::SetColumnWidths(ITableModel* table)
{
    if (!table || GetColCount() != Columns(table)) return 0;
    // Measured once before any change, so that all percentages refer to the same width and not to
    // one already altered by an earlier column.
    const PMReal total = TBTableUtils::GetTableWidth(table);
    int32 failed = 0;
    for (int32 row = 0; row < GetRowCount(); ++row) {
        const TBHTMLTableRow* cells = GetRow(row);
        for (int32 j = 0; j < cells->GetCellCount(); ++j) {
            const Cell& cell = cells->GetCells()[static_cast<size_t>(j)];
            if (cell.fWidthText.IsEmpty()) continue;
            const PMReal width = ComputeColumnWidth(cell.fWidthText, total, table);
            if (width == -1.0) continue;
            const int32 span = std::max<int32>(cell.fColSpan, 1);
            // The width is shared out over the full span, while the columns are clamped to the
            // host. A width of 120 with span 3 at column 2 of 4 sets 40 points on the two columns
            // that exist.
            if (!Step(TBTableUtils::ApplyColumnWidth(table, j, std::min(span, Columns(table) - j), width / span)))
                ++failed;
        }
    }
    return failed;
}

// Column options come from the cells of the first row, merge options from each cell. A column or
// cell left at its default gets no host call, so whatever the host has there stays.
int32 TBHTMLTable::ApplyTabrovaAttrs(ITableModel* table)
{
    Utils<ITBTableAttributeUtils> attributes;
    if (!table || !attributes) return 0;
    int32 failed = 0;
    const auto count = [&failed](ErrorCode code) {
        if (!Step(code)) ++failed;
    };
    const int32 columns = std::min(GetColCount(), Columns(table));
    for (int32 i = 0; i < columns; ++i) {
        const Cell first = GetCell(i, 0);
        // A column that is not fixed also gets limits of 5 and 5000 for its width, set along with
        // the mode.
        if (first.fWidthMode != Cell::kWidthFixed) {
            count(attributes->SetWidthOption(table, i, static_cast<ITBTableAttributeUtils::TBTableColumnWidthAttr>(first.fWidthMode)));
            count(attributes->SetMinWidthColumnOption(table, i, 5.0));
            count(attributes->SetMaxWidthColumnOption(table, i, 5000.0));
        }
        if (first.fDeleteMode != Cell::kDeleteNever)
            count(attributes->SetDeleteOption(table, i, static_cast<ITBTableAttributeUtils::TBTableColumnDeleteAttr>(first.fDeleteMode)));
        for (int32 j = 0; j < std::min(GetRowCount(), Rows(table)); ++j) {
            const Cell* cell = PeekCell(i, j);
            if (!cell) continue;
            if (cell->fHorizontalMerge != 0)
                count(attributes->SetHorizMergeOption(
                    table, GridAddress(j, i), static_cast<TBTableCellOptions::eMergeOption>(cell->fHorizontalMerge)));
            if (cell->fVerticalMerge != 0)
                count(attributes->SetVertMergeOption(
                    table, GridAddress(j, i), static_cast<TBTableCellOptions::eMergeOption>(cell->fVerticalMerge)));
        }
    }
    return failed;
}

// Two passes: the first stores a measured width in every cell, the second picks the widest for
// each span and sizes the columns. Expects the merges to be done, as it reads spans from the host
// and not from the cells.
int32 TBHTMLTable::AutoSizeTable(ITableModel* table)
{
    if (!table) return 0;
    InterfacePtr<ITableSpans> spans(table, IID_ITABLESPANS);
    int32 failed = 0;
    const int32 rows = Rows(table);
    const int32 columns = Columns(table);
    for (int32 i = 0; i < columns; ++i) {
        for (int32 j = 0; j < rows; ++j) {
            Cell& cell = GetCell(i, j);
            // Cleared first, so that a covered, empty or unmeasurable cell counts as 0 and not
            // with the result of an earlier run.
            cell.fMeasuredWidth = 0.0;
            GridAddress address(j, i);
            PMReal measured;
            // The column holds the cell's insets and strokes beside its text; an empty cell
            // asks for nothing.
            if (spans && spans->IsAnchor(address) && TBTableUtils::GetCellTextWidth(table, address, measured) == 0 &&
                measured > TBTableUtils::GetCellSideRoom(table, address))
                cell.fMeasuredWidth = measured;
        }
    }
    for (int32 k = 0; k < columns; ++k) {
        std::map<int32, PMReal, std::greater<int32>> widestBySpan;
        for (int32 j = 0; j < rows; ++j) {
            const GridAddress address(j, k);
            // Cells covered by a merge are left out; their space is accounted for by the anchor.
            if (!spans || !spans->IsAnchor(address)) continue;
            const int32 span = spans->GetCellArea(address).GetColCount();
            // A span met for the first time starts at the default value, which the maximum below
            // then raises.
            PMReal& widest = widestBySpan[span];
            widest = std::max(widest, GetCell(k, j).fMeasuredWidth);
        }
        // The widest span first: narrower spans are applied after it and win.
        for (const auto& [span, widest] : widestBySpan)
            if (widest > 0.0 && !Step(TBTableUtils::ApplyColumnWidth(table, k, std::min(span, columns - k), widest)))
                ++failed;
    }
    return failed;
}

// ---- Adapting a host table

int32 TBHTMLTable::MarryHTMLColumnsWithTableColumns(ITableModel* table, int16 firstColumn)
{
    if (!table) return 0;
    const int32 hostColumns = Columns(table);
    // Rows are brought to equal length first, since the steps below address every row by the same
    // column numbers.
    SquareUp();
    while (GetColCount() < hostColumns) AppendColumn();
    // Cutting the last cell of each row is not enough: a merged cell left last keeps the
    // columns it spans, so spans end at the host's last column too.
    if (GetColCount() > hostColumns) {
        // Two steps for a row: surplus cells are cut, then the spans of those left. With 4 host
        // columns, a cell at column 2 with span 3 keeps a span of 2.
        for (int32 row = 0; row < GetRowCount(); ++row) {
            TBHTMLTableRow* cells = GetRow(row);
            cells->TruncateCells(hostColumns);
            for (int32 column = 0; column < cells->GetCellCount(); ++column) {
                Cell& cell = cells->GetCell(column);
                cell.fColSpan = std::min<int32>(cell.fColSpan, hostColumns - column);
            }
        }
    }
    // Columns without an INDEX are numbered from 100 in their present order, so they follow those
    // with a smaller INDEX. First row values of 2, none and 1 become 2, 100 and 1, and the old
    // third column comes first.
    int32 next = 100;
    const int32 columns = GetColCount();
    for (int32 column = 0; column < columns; ++column) {
        int32 index = GetCell(column, 0).fIndex;
        if (index == -1) index = next++;
        // The first row's value is copied down the column. The rows are sorted one by one below,
        // and only equal keys in all of them keep the columns together.
        for (int32 row = 0; row < GetRowCount(); ++row) GetCell(column, row).fIndex = index;
    }
    // Stable: columns of equal INDEX keep their order.
    for (int32 row = 0; row < GetRowCount(); ++row) {
        const std::span<Cell> cells = GetRow(row)->EditCells();
        std::stable_sort(cells.begin(), cells.end(),
                         [](const Cell& a, const Cell& b) { return a.fIndex < b.fIndex; });
    }
    // Done after the sort, so the blank columns stay at the left. A firstColumn of 3 adds two,
    // which moves the content to the index where FillTable starts for the same value.
    for (int32 i = 1; i < firstColumn; ++i) InsertColumn(0);
    return 0;
}

int32 TBHTMLTable::MakeTablesCompatible(ITableModel* table, bool16 keepHeader, bool16 keepFooter, int32 firstColumn)
{
    if (!table || GetRowCount() < 1) return 0;
    MarryHTMLColumnsWithTableColumns(table, static_cast<int16>(firstColumn));
    int32 header = 0;
    int32 body = 0;
    int32 footer = 0;
    GetHeaderBodyCount(header, body, footer);
    if (body <= 0) return 0;
    const int32 width = GetRow(0)->GetCellCount();
    if (keepHeader) {
        // Index 0 every time, because the next header row moves up when one is removed.
        for (int32 i = 0; i < header; ++i) RemoveRow(0);
        const int32 hostHeader = table->GetHeaderRows().count;
        // As many blank rows as the host has header rows, so that body rows have the same index in
        // both tables. With 1 header row here and 2 in the host, one is removed and two added, and
        // the body starts at row 2.
        InsertRows(-1, hostHeader);
        // The flag is what lets FillTable recognise these rows and, when asked to skip headers,
        // leave the host's own text in place.
        for (int32 r = 0; r < hostHeader; ++r)
            for (int32 c = 0; c < width; ++c) GetCell(c, r).fHeader = kTrue;
    } else {
        Step(TBTableUtils::SetHeaderRowCount(table, header));
    }
    Step(TBTableUtils::SetBodyRowCount(table, body));
    if (keepFooter) {
        // Taken from the bottom, where the footer rows are, with the row count read again after
        // each removal.
        for (int32 i = 0; i < footer; ++i) RemoveRow(GetRowCount() - 1);
        const int32 hostFooter = table->GetFooterRows().count;
        for (int32 r = 0; r < hostFooter; ++r) {
            const int32 at = GetRowCount();
            for (int32 c = 0; c < width; ++c) GetCell(c, at).fFooter = kTrue;
        }
    } else {
        UpdateFooter(table);
    }
    return 0;
}

int32 TBHTMLTable::UpdateFooter(ITableModel* table)
{
    if (!table) return 2;
    int32 header = 0;
    int32 body = 0;
    int32 footer = 0;
    // Counted afresh from the rows as they are now, so changes made to this table before the call
    // are taken into account.
    GetHeaderBodyCount(header, body, footer);
    Step(TBTableUtils::SetFooterRowCount(table, footer));
    return 0;
}

// ---- Reading a host table

PMString TBHTMLTable::GetCellText(ITableModel* table, const GridAddress& address)
{
    InterfacePtr<ITextModel> story(TBTextUtils::QueryTextModelForTableModel(table));
    int32 start = 0;
    int32 length = 0;
    // A length of 1 is an empty cell, holding just the character that ends it. That character is
    // left off otherwise: a length of 6 gives 5 characters of text.
    if (!story || !TBTextUtils::GetTableCellStartLength(address, table, start, length) || length <= 1)
        return PMString();
    return PMString(story->GetText(start, length - 1));
}

int32 TBHTMLTable::PopTable(ITableModel* table)
{
    if (!table) return 1;
    const GridArea area = table->GetTotalArea();
    // The host's area need not begin at 0, so its top and left are subtracted: the first host cell
    // lands in cell (0, 0) here.
    for (int32 row = area.Top(); row < area.Bottom(); ++row)
        for (int32 column = area.Left(); column < area.Right(); ++column)
            GetCell(column - area.Left(), row - area.Top()).fText = GetCellText(table, GridAddress(row, column));
    return 1;
}

// ---- Rows as records and cell formatting

ITBRecord* TBHTMLTable::QueryRecordForRow(int32 row, int32 column)
{
    Utils<ITBClassFactory> factory;
    if (!factory) return nullptr;
    int32 header = 0;
    int32 body = 0;
    int32 footer = 0;
    GetHeaderBodyCount(header, body, footer);
    const int32 columns = GetColCount();
    // The pointer takes the first reference and gives it up on return. The AddRef at the end is
    // the one handed to the caller, who must release it or adopt it without adding another.
    TBRefCountedPtr<ITBRecord> record(factory->NewRecord(), kTrue);
    for (int32 i = 0; i < columns; ++i) {
        PMString name;
        // The first header row with text in this column names the field. Without one, the name is
        // made from the position, so the third column becomes "Col 3".
        for (int32 h = 0; h < header && name.IsEmpty(); ++h) name = GetCell(i, h).fText;
        if (name.IsEmpty()) {
            name = PMString("Col ");
            name.AppendNumber(i + 1);
        }
        AddField(record.get(), name, ITBFieldDefinition::kAlpha, GetCell(i, row).fText);
    }
    // Pass -1 for a record without the CELLCONTENT field. It repeats the cell's text under a fixed
    // name, so a command can refer to the cell without knowing its column.
    if (column != -1 && column < columns)
        AddField(record.get(), PMString("CELLCONTENT"), ITBFieldDefinition::kAlpha, GetCell(column, row).fText);
    PMString index;
    // Counted from zero over the whole table, header rows included: with one header row, the first
    // body row has 1.
    index.AppendNumber(row);
    AddField(record.get(), PMString("ROWINDEX"), ITBFieldDefinition::kNumeric, index);
    record->AddRef();
    return record.get();
}

void TBHTMLTable::ApplyCellFormattingOptions(ITBProject* project, ITBRecord* record, ITBFieldDefinition*,
                                             ITableModel* table, const GridAddress& address, Cell& cell, int32 row)
{
    // The cell's text is data (record content, a source's output): it is placed as it reads.
    // Commands come only from the host cell's own label, which the template's author wrote.
    PMString& text = cell.fText;
    // A cell without a label, or with one that cannot be read, keeps its text and style unchanged.
    const PMString label = TBTableUtils::GetCellScriptLabel(table, address);
    if (label.IsEmpty()) return;
    InterfacePtr<ITBTablePopulationData> data(
        static_cast<ITBTablePopulationData*>(CreateObject(kTBTablePopulationDataBoss, IID_ITBTABLEPOPULATIONDATA)));
    if (!data) return;
    ITBTablePopulationData::CellData settings;
    try {
        if (!data->ReadCellData(label, settings)) return;
    } catch (const TBError&) {
        return;
    }
    if (!settings.fPreCleansing.IsEmpty()) {
        // Cleansing stands in for the formatting.
        Cleanse(text, settings.fPreCleansing);
    } else if (!settings.fFormatting.IsEmpty() && !text.IsEmpty()) {
        // A leading bracket marks a number format; anything else is run as field commands. The
        // test for an empty format above is what allows front() here.
        if (settings.fFormatting.Units().front() == u'[') {
            TBNumericOptions format(PMString(), settings.fFormatting, TBNumericOptions::kFormatCategoryCurrency);
            format.SetupInternals();
            bool error = false;
            const double number = text.GetAsDouble(&error);
            // Text that is not a number is replaced by "NaN" and not left as it was.
            if (error) {
                text = PMString("NaN");
            } else {
                PMString formatted;
                format._Apply(PMReal(number), formatted, record, nullptr);
                text = formatted;
            }
        } else if (record) {
            // A record passed in takes precedence. Without one, the table's own row is turned into
            // a record for the commands to read.
            RunCommands(project, record, settings.fFormatting, text);
        } else {
            TBRefCountedPtr<ITBRecord> rowRecord(QueryRecordForRow(row, address.Col()), kFalse);
            std::u16string commands = settings.fFormatting.Units();
            static const std::u16string kName = u"CELLCONTENT";
            static const std::u16string kField = u"FIELDSTR(CELLCONTENT)";
            // The search goes on behind the replacement, which itself contains the name. A match
            // at 0 continues at 21, the replacement's length; continuing at 1 would find the name
            // inside it again and never end.
            for (size_t at = commands.find(kName); at != std::u16string::npos;
                 at = commands.find(kName, at + kField.size()))
                commands.replace(at, kName.size(), kField);
            if (rowRecord) RunCommands(project, rowRecord.get(), PMString(commands), text);
        }
    }
    if (!settings.fPostCleansing.IsEmpty()) Cleanse(text, settings.fPostCleansing);
    if (!settings.fCellStyleCommand.IsEmpty()) {
        // Built after the cell's text is final, so a style command sees the formatted text. Cells
        // further right still hold their unformatted text at this point, as the fill goes from
        // left to right.
        TBRefCountedPtr<ITBRecord> rowRecord(QueryRecordForRow(row, -1), kFalse);
        if (rowRecord) RunCommands(nullptr, rowRecord.get(), settings.fCellStyleCommand, cell.fStyleName);
    }
}
