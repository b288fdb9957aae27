/*
 * Reads and changes tables: the size of their sections, merged cells, copies of rows, columns and
 * cell text, strokes, script labels and the walk of a tag processor over the cells. Most changes
 * are host commands run through ProcessTableCommand, and the outcome comes back as an ErrorCode.
 * Some paths also set the global error code back to success after a failure, while others leave it
 * to the caller. Cell text is reached through the story from QueryTextModel as a start and a
 * length, and the last character of that range is left out when text is copied, cleared or tested
 * for blanks. No state is kept here between calls, so row and column numbers are valid only until
 * the next insertion or deletion.
 */
#include "TBTableUtils.h"

#include "TBError.h"
#include "TBHostTableRow.h"
#include "TBTableModelObserverEnabler.h"
#include "TBID.h"
#include "TBTextUtils.h"
#include "ITBCommands.h"
#include "ITBGraphicUtils.h"
#include "ITBTableAttributeUtils.h"
#include "ITBPageItemData.h"
#include "ITBTagProcessor.h"

#include "base/UnicodeUtils.h"
#include "tables/CellContentUtils.h"
#include "tables/ITableCellAttributes.h"
#include "tables/ITableColumnWidths.h"
#include "tables/ITableLayout.h"
#include "tables/ITableModel.h"
#include "tables/ITableSpans.h"
#include "tables/ITableTextContainer.h"
#include "tables/TableCommandUtils.h"
#include "tables/TablesIDs.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/ISwatch.h"
#include "objectmodel/Boss.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/IRealNumberData.h"
#include "objectmodel/IStringListData.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "scripting/IScriptLabel.h"
#include "scripting/ScriptingIDs.h"
#include "text/AttributeBossList.h"
#include "text/IAttributeStrand.h"
#include "text/IOwnedItem.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"
#include "text/TextIDs.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Takes over the caller's reference to the command and releases it on return. A null command gives
// kFailure, which is why callers can pass the result of a Create call straight in without testing
// it.
ErrorCode ProcessTableCommand(ICommand* command)
{
    InterfacePtr<ICommand> held(command);
    if (!held) return kFailure;
    return CmdUtils::ProcessCommand(held);
}

// The same, the global error code going back to success after a failure, which travels in the
// result.
ErrorCode ProcessResetting(ICommand* command)
{
    // The result is saved before the reset, so the caller still learns of the failure although the
    // global code no longer shows it.
    const ErrorCode result = ProcessTableCommand(command);
    if (result != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return result;
}


// One stretch of a cell's text with the character attributes it carries.
struct TextRun {
    WideString fText;
    // Null when the story gave no attribute strand; WriteCellText then leaves the stretch with the
    // attributes it got on insertion.
    boost::shared_ptr<AttributeBossList> fOverrides;
};

// Cuts the range wherever the local overrides change. Without a strand every stretch is one
// character long and has no overrides, which gives the same text in more pieces.
std::vector<TextRun> ReadCellText(ITextModel* story, IAttributeStrand* strand, int32 start, int32 length)
{
    std::vector<TextRun> runs;
    for (int32 at = start; at < start + length;) {
        int32 run = 1;
        auto overrides = strand ? strand->GetLocalOverrides(at, &run) : boost::shared_ptr<AttributeBossList>();
        // The stretch the strand reports may run past the cell, so it is cut at the end of the
        // range; the lower bound of 1 keeps the loop moving. With start 10 and length 5, a stretch
        // of 8 reported at 12 is cut to 3.
        run = std::max(1, std::min(run, start + length - at));
        runs.push_back(TextRun{story->GetText(at, run), overrides});
        at += run;
    }
    return runs;
}

// Into an empty cell at `at`: the text goes in as one, taking the plain attributes of the
// cell's start, and each stretch then gets its own overrides back, so that a marker's
// attribute stays on the marker instead of spreading over the text inserted beside it.
ErrorCode WriteCellText(ITextModel* story, int32 at, const std::vector<TextRun>& runs)
{
    InterfacePtr<ITextModelCmds> commands(story, IID_ITEXTMODELCMDS);
    if (!commands) return kFailure;
    auto text = boost::make_shared<WideString>();
    for (const TextRun& run : runs) text->Append(run.fText);
    // Nothing to insert is a success, and no command is run for it.
    if (text->Length() == 0) return kSuccess;
    const ErrorCode inserted = ProcessTableCommand(commands->InsertCmd(at, text));
    if (inserted != kSuccess) return inserted;
    for (const TextRun& run : runs) {
        if (run.fOverrides && run.fOverrides->CountBosses() > 0) {
            const ErrorCode applied = ProcessTableCommand(commands->ApplyCmd(at, run.fText.Length(), run.fOverrides, kCharAttrStrandBoss));
            if (applied != kSuccess) return applied;
        }
        // Applying attributes does not change the length of the text, so the next stretch starts
        // right behind this one. Stretches of 3 and 4 characters inserted at 20 are found at 20
        // and 23.
        at += run.fText.Length();
    }
    return kSuccess;
}

// Both counts are set together because the command takes both; a caller changing one section
// passes the present count of the other.
ErrorCode SetSections(ITableModel* table, int32 header, int32 footer)
{
    // Counts that are already right need no command. This also covers a copied row that the host
    // has already counted into the section.
    if (table->GetHeaderRows().count == header && table->GetFooterRows().count == footer) return kSuccess;
    return ProcessTableCommand(TableCommandUtils::CreateSetTableSectionsCmd(::GetUIDRef(table), header, footer));
}

}  // namespace

namespace {

// Inserts a copy of table row `row` (as a logical row of one table row) after row `after`,
// with its text, options and attributes. Throws TBError when it cannot.
void InsertCopyOfTableRow(ITableModel* table, int32 row, int32 after)
{
    // The wrapper is told to span a single table row, so that just this row is copied whatever
    // logical row it belongs to.
    TBHostTableRow source(table, row);
    source.SetNumberOfRows(1);
    source.InsertCopyOfRow(table, after, 15, 0);
}

// The body grows by copies of its own rows in turn: A, B becomes A, B, A, B, A. The host
// keeps the state of every row at each insertion, so the new rows go in at once and the
// grown body is then copied onto them in blocks doubling in size: each block is whole turns
// of the body's rows, so the turns go on unbroken. Throws TBError when it cannot.
void GrowBody(ITableModel* table, const RowRange& body, int32 rows)
{
    TBTableModelObserverEnabler observerOff(kFalse);
    // Taken from the body as it was before the insertion; the range passed in is not updated and
    // goes on describing the original rows.
    const int32 last = body.start + body.count - 1;
    InterfacePtr<ICommand> insert(
        TableCommandUtils::CreateInsertRowsCmd(::GetUIDRef(table), last, rows - body.count, Tables::eAfter));
    // Throwing instead of returning lets CopyingRows turn the failures of both the insertion and
    // the copying into one result.
    if (!insert) throw TBError(__FILE__, __LINE__);
    // The height the row wrapper gives the copies it inserts.
    InterfacePtr<IRealNumberData> height(insert, IID_IREALNUMBERDATA);
    if (height) height->Set(PMReal(3.0));
    // TakeHostErrorText puts the host's message into the error and clears the global code in the
    // same step.
    if (const ErrorCode inserted = CmdUtils::ProcessCommand(insert); inserted != kSuccess)
        throw TBError(kTBInsertRowsFailedErr, TBErrorNumberParameter(last), TBTableUtils::TakeHostErrorText(inserted));
    // Growing 2 rows to 5 inserts 3 rows, then copies 2 rows, which makes 4 filled, and then 1
    // row, which makes 5. The source is always the start of the body, and the filled part stays a
    // multiple of the original count until the last block.
    for (int32 filled = body.count; filled < rows;) {
        TBHostTableRow block(table, body.start);
        // The last block is cut to the rows still missing, so the copy does not run into the
        // footer.
        block.SetNumberOfRows(std::min(filled, rows - filled));
        block.CopyRowViaCommand2(table, body.start + filled - 1);
        filled += block.GetNumberOfRows();
    }
}

// Gives the sections `header` and `footer` rows; a failure resets the global error code and
// is returned.
ErrorCode ConvertSections(ITableModel* table, int32 header, int32 footer)
{
    const ErrorCode result = SetSections(table, header, footer);
    if (result != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return result;
}

// Deletes one row by its index in the whole table, not in its section. Rows behind it move up by
// one, which decides the order in which the callers delete.
ErrorCode DeleteRow(ITableModel* table, int32 row)
{
    const ErrorCode result = ProcessTableCommand(TableCommandUtils::CreateDeleteRowsCmd(::GetUIDRef(table), row, 1));
    if (result != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return result;
}

// Runs a section change that copies rows: a copy that fails ends it with 1, the rows copied
// before it staying.
template <typename Change>
ErrorCode CopyingRows(Change change)
{
    // The row wrapper and GrowBody report failures by throwing, while the public methods return an
    // ErrorCode. Whatever is thrown stops here, and the text it carries is dropped.
    try {
        return change();
    } catch (...) {
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return kFailure;
    }
}

}  // namespace

// Grows the header by copying its last row and raising the section count one at a time, and
// shrinks it from its last row upwards. Going from 1 to 3 copies row 0 to row 1, makes the header
// 2 rows, then copies row 1 to row 2. A count of 0 removes the header rows.
ErrorCode TBTableUtils::SetHeaderRowCount(ITableModel* table, int32 rows)
{
    if (!table || rows < 0) return kFailure;
    return CopyingRows([&]() -> ErrorCode {
        int32 header = table->GetHeaderRows().count;
        // Without a header there is no header row to copy, so this case starts from the first row
        // of the table. The copy keeps that row's content in the body as well.
        if (header < rows && header == 0) {
            // The first row becomes the header, its copy the first body row.
            InsertCopyOfTableRow(table, 0, 0);
            if (const ErrorCode made = ConvertSections(table, 1, table->GetFooterRows().count); made != kSuccess)
                return made;
            header = 1;
        }
        // The section count follows each copy at once, so that header - 1 is a header row again on
        // the next turn.
        for (; header < rows; ++header) {
            InsertCopyOfTableRow(table, header - 1, header - 1);
            if (const ErrorCode made = ConvertSections(table, header + 1, table->GetFooterRows().count); made != kSuccess)
                return made;
        }
        // A header row that cannot go stays; the others still go.
        for (; rows < header; --header) DeleteRow(table, header - 1);
        return kSuccess;
    });
}

// Zero rows are refused here, unlike in the header and the footer, so the body keeps at least one
// row. Growing is left to GrowBody, and shrinking deletes from the end so that the first rows
// survive.
ErrorCode TBTableUtils::SetBodyRowCount(ITableModel* table, int32 rows)
{
    if (!table || rows <= 0) return kFailure;
    // Read once, before anything changes; both the growing and the shrinking below count from
    // these original numbers.
    const RowRange body = table->GetBodyRows();
    if (body.count <= 0 || body.start + body.count - 1 < 0) return kFailure;
    return CopyingRows([&]() -> ErrorCode {
        if (body.count < rows) GrowBody(table, body, rows);
        // With a body starting at row 1 and 4 rows cut to 2, rows 4 and 3 go in that order.
        // Deleting from the end leaves the indexes of the rows still to go unchanged.
        for (int32 count = body.count; rows < count; --count)
            if (const ErrorCode deleted = DeleteRow(table, body.start + count - 1); deleted != kSuccess) return deleted;
        return kSuccess;
    });
}

// Grows the footer at the end of the table and shrinks it from its top, so the last footer rows
// are the ones that remain. Unlike in the header, a footer row that cannot be deleted ends the
// change with an error.
ErrorCode TBTableUtils::SetFooterRowCount(ITableModel* table, int32 rows)
{
    if (!table || rows < 0) return kFailure;
    return CopyingRows([&]() -> ErrorCode {
        int32 footer = table->GetFooterRows().count;
        // The last row's copies become footer rows: a table without footers copies its last body row.
        for (; footer < rows; ++footer) {
            // Read anew on each turn because the copy made before has lengthened the table. From
            // no footer to 2, the last body row is copied first, and then that new footer row.
            const int32 last = table->GetTotalRows().count - 1;
            InsertCopyOfTableRow(table, last, last);
            if (const ErrorCode made = ConvertSections(table, table->GetHeaderRows().count, footer + 1); made != kSuccess)
                return made;
        }
        // The start of the footer is asked for each time: once its first row is gone, the next one
        // has moved into that place.
        for (; rows < footer; --footer)
            if (const ErrorCode deleted = DeleteRow(table, table->GetFooterRows().start); deleted != kSuccess)
                return deleted;
        return kSuccess;
    });
}

// Splits the merged cells of the chosen sections and stops at the first one that fails; cells
// split before that stay split. The global error code is not reset here.
ErrorCode TBTableUtils::UnmergeCells(ITableModel* table, bool16 header, bool16 body, bool16 footer)
{
    InterfacePtr<ITableSpans> spans(table, IID_ITABLESPANS);
    if (!spans) return kFailure;
    const int32 columns = table->GetTotalCols().count;
    for (const auto& [unmerge, rows] : {std::pair{header, table->GetHeaderRows()}, std::pair{body, table->GetBodyRows()},
                                        std::pair{footer, table->GetFooterRows()}}) {
        if (!unmerge) continue;
        for (const GridAddress& cell : table->GetCellsInArea(GridArea(rows.start, 0, rows.End(), columns))) {
            const GridArea area = spans->GetCellArea(cell);
            // A merged cell is split once, at its top left address. An area of a single grid
            // element is not merged and would only cost a command.
            if (area.GetTopLeft() != cell || area.GetRowCount() * area.GetColCount() < 2) continue;
            const ErrorCode split = ProcessTableCommand(TableCommandUtils::CreateUnmergeCellsCmd(::GetUIDRef(table), cell));
            if (split != kSuccess) return split;
        }
    }
    return kSuccess;
}

// A row beyond the end is taken as the last row, so a caller may pass a large number to have the
// whole table composed.
ErrorCode TBTableUtils::RecomposeThruRow(ITableModel* table, int32 row)
{
    InterfacePtr<ITableLayout> layout(table, IID_ITABLELAYOUT);
    if (!table || !layout) return kFailure;
    return layout->RecomposeThruModelRow(std::min(row, table->GetTotalRows().End() - 1));
}

// The caller owns the returned reference and should put it into an InterfacePtr. The result is
// null when the table offers no text container, and callers here test the story for that.
ITextModel* TBTableUtils::QueryTextModel(ITableModel* table)
{
    InterfacePtr<ITableTextContainer> container(table, IID_ITABLETEXTCONTAINER);
    return container ? container->QueryTextModel() : nullptr;
}

// Inserts empty rows directly behind the range and then copies the cells into them. Rows 2 to 4
// have End() 5, so the copies become rows 5 to 7 and the source keeps its indexes. On failure,
// message says which of the steps did not work.
ErrorCode TBTableUtils::DuplicateRowRange(ITableModel* table, const RowRange& rows, PMString& message)
{
    // The copies bring their options along.
    TBTableModelObserverEnabler observerOff(kFalse);
    InterfacePtr<ITextModel> story(QueryTextModel(table));
    // The story is not used further on; testing it first also keeps a null table from being
    // dereferenced in the range check.
    if (!story || rows.count <= 0 || rows.start < 0 || rows.End() > table->GetTotalRows().count) {
        message = PMString("The rows to copy are not in the table.", PMString::kDontTranslateDuringCall);
        return kFailure;
    }
    InterfacePtr<ICommand> insert(TableCommandUtils::CreateInsertRowsCmd(::GetUIDRef(table), rows.End(), rows.count));
    // The copies take the heights of the rows they follow.
    InterfacePtr<IIntData> continuation(insert, IID_IINSERTCONTINUATIONDATA);
    if (continuation) continuation->Set(Tables::eContinueFromBefore);
    const ErrorCode inserted = insert ? CmdUtils::ProcessCommand(insert) : kFailure;
    if (inserted != kSuccess) {
        message = PMString("Rows cannot be inserted after the rows to copy.", PMString::kDontTranslateDuringCall);
        return inserted;
    }
    // Text with its anchored frames, graphic cells' frames, cell attributes and styles.
    const UIDRef ref = ::GetUIDRef(table);
    const GridArea source(rows.start, 0, rows.End(), table->GetTotalCols().count);
    const ErrorCode copied = ProcessTableCommand(CellContentUtils::CreateCopyCellsCmd(ref, source, ref, GridAddress(rows.End(), 0)));
    if (copied != kSuccess) {
        message = PMString("The cells of the rows to copy cannot be copied.", PMString::kDontTranslateDuringCall);
        return copied;
    }
    return kSuccess;
}

// Works like DuplicateRowRange but across. Columns 1 and 2 have End() 3: the new columns are
// inserted after column 2, become 3 and 4, and take the content of 1 and 2 over the full height of
// the table.
ErrorCode TBTableUtils::DuplicateColumnRange(ITableModel* table, const ColRange& columns, PMString& message)
{
    TBTableModelObserverEnabler observerOff(kFalse);
    if (!table || columns.count <= 0 || columns.start < 0 || columns.End() > table->GetTotalCols().count) {
        message = PMString("The columns to copy are not in the table.", PMString::kDontTranslateDuringCall);
        return kFailure;
    }
    const UIDRef ref = ::GetUIDRef(table);
    ErrorCode result =
        ProcessTableCommand(TableCommandUtils::CreateInsertColsCmd(ref, columns.End() - 1, columns.count, Tables::eAfter));
    // The inserted columns get a fixed width of 3, not the width of their sources; a caller that
    // wants another width must set it afterwards.
    if (result == kSuccess) result = ApplyColumnWidth(table, columns.End(), columns.count, PMReal(3));
    if (result != kSuccess) {
        message = PMString("Columns cannot be inserted after the columns to copy.", PMString::kDontTranslateDuringCall);
        return result;
    }
    const GridArea source(0, columns.start, table->GetTotalRows().count, columns.End());
    result = ProcessTableCommand(CellContentUtils::CreateCopyCellsCmd(ref, source, ref, GridAddress(0, columns.End())));
    if (result != kSuccess) {
        message = PMString("Can't copy column", PMString::kDontTranslateDuringCall);
        return result;
    }
    return kSuccess;
}

ErrorCode TBTableUtils::ApplyRowExactHeight(ITableModel* table, int32 row, const PMReal& height)
{
    if (!table) return kFailure;
    return ProcessTableCommand(TableCommandUtils::CreateResizeRowsCmd(::GetUIDRef(table), row, 1, height));
}

ErrorCode TBTableUtils::ApplyRowMinimumHeight(ITableModel* table, int32 row, const PMReal& height)
{
    if (!table) return kFailure;
    return ProcessTableCommand(TableCommandUtils::CreateSetRowMinimumHeightCmd(::GetUIDRef(table), row, 1, height));
}

// Any nonzero keep counts as true.
ErrorCode TBTableUtils::ApplyRowKeepWithNext(ITableModel* table, int32 row, int16 keep)
{
    if (!table) return kFailure;
    return ProcessTableCommand(TableCommandUtils::CreateSetRowKeepWithNextCmd(::GetUIDRef(table), row, 1, keep ? kTrue : kFalse));
}

// Cell attributes travel as text, so the number is written into a string first. A failure leaves
// the global error code as the command set it, in contrast to ApplyCellRotation.
ErrorCode TBTableUtils::ApplyCellVerticalJustification(ITableModel* table, const GridAddress& cell,
                                                       int32 justification)
{
    if (!table) return kFailure;
    PMString value;
    value.AppendNumber(justification);
    return ProcessTableCommand(TableCommandUtils::CreateApplyCellAttributeCmd(::GetUIDRef(table), GridArea(cell),
                                                                 ITableCellAttributes::kVerticalJustification, value));
}

ErrorCode TBTableUtils::ApplyCellRotation(ITableModel* table, const GridAddress& cell, const PMReal& angle)
{
    if (!table) return kFailure;
    PMString value;
    value.AppendNumber(angle);
    return ProcessResetting(TableCommandUtils::CreateApplyCellAttributeCmd(::GetUIDRef(table), GridArea(cell),
                                                                           ITableCellAttributes::kRotation, value));
}

ErrorCode TBTableUtils::SetCellStrokeWeight(ITableModel* table, const PMReal& weight, const GridArea& area, int32 sides)
{
    if (!table) return kFailure;
    PMString value;
    value.AppendNumber(weight);
    return ProcessTableCommand(TableCommandUtils::CreateApplyCellStrokeCmd(::GetUIDRef(table), area, sides,
                                                              ITableCellAttributes::kStrokeWeight, value));
}

namespace {

GridArea BodyArea(ITableModel* table)
{
    const RowRange rows = table->GetBodyRows();
    return GridArea(rows.start, 0, rows.End(), table->GetTotalCols().count);
}

}  // namespace

// The row is an index in the whole table and is not checked against the body; the body area only
// supplies the left and right bounds. The stroke is turned off by giving it a weight of 0.
ErrorCode TBTableUtils::TurnOffBottomRowStroke(ITableModel* table, int32 row)
{
    if (!table) return kFailure;
    const GridArea body = BodyArea(table);
    return ProcessResetting(TableCommandUtils::CreateApplyCellStrokeCmd(
        ::GetUIDRef(table), GridArea(row, body.Left(), row + 1, body.Right()), Tables::eBottomSide,
        ITableCellAttributes::kStrokeWeight, PMString("0", PMString::kDontTranslateDuringCall)));
}

// Clears the line under the last body row of each frame the table runs through, and under the last
// body row of all. If body rows 2 to 6 stand in frames 0, 0, 1, 1, 1, rows 3 and 6 lose their
// bottom stroke. The frames come from the composed layout, so the table should be composed up to
// its last body row before this is called.
ErrorCode TBTableUtils::TurnOffBottomRowStrokes(ITableModel* table)
{
    InterfacePtr<ITableLayout> layout(table, IID_ITABLELAYOUT);
    if (!table || !layout) return kFailure;
    const K2Vector<ITableLayout::Part> parts = layout->GetParts();
    // The frame showing the row; -1 for a row not composed.
    const auto frameOf = [&parts](int32 row) {
        for (const ITableLayout::Part& part : parts)
            if (row >= part.fRows.start && row < part.fRows.End()) return part.fFrameIndex;
        // Two neighbouring rows that are both not composed compare as equal, so no frame change is
        // seen between them.
        return -1;
    };
    const RowRange body = table->GetBodyRows();
    if (body.count <= 0) return kSuccess;
    for (int32 row = body.start + 1; row < body.End(); ++row)
        if (frameOf(row) != frameOf(row - 1))
            if (const ErrorCode result = TurnOffBottomRowStroke(table, row - 1); result != kSuccess) return result;
    return TurnOffBottomRowStroke(table, body.End() - 1);
}

ErrorCode TBTableUtils::TurnOffOuterStrokes(ITableModel* table)
{
    if (!table) return kFailure;
    const GridArea body = BodyArea(table);
    const PMString none("0", PMString::kDontTranslateDuringCall);
    const UIDRef ref = ::GetUIDRef(table);
    const ErrorCode left = ProcessResetting(TableCommandUtils::CreateApplyCellStrokeCmd(
        ref, GridArea(body.Top(), body.Left(), body.Bottom(), body.Left() + 1), Tables::eLeftSide,
        ITableCellAttributes::kStrokeWeight, none));
    const ErrorCode right = ProcessResetting(
        TableCommandUtils::CreateApplyCellStrokeCmd(ref, body, Tables::eRightSide, ITableCellAttributes::kStrokeWeight, none));
    // Both sides are tried even if the left one fails, and the left error is the one reported when
    // both do.
    return left != kSuccess ? left : right;
}

// Uses the merged cells of one row as a pattern for the rows below: under each cell spanning
// several columns, the vertical lines between these columns are cleared from that row to the end
// of the table. Widths 1, 3 and 2 leave column 0 alone and clear inside columns 1 to 3 and 4 to 5.
ErrorCode TBTableUtils::TurnOffColumnVerticalStrokes(ITableModel* table, int32 row)
{
    InterfacePtr<ITableSpans> spans(table, IID_ITABLESPANS);
    if (!table || !spans) return kFailure;
    const GridArea total = table->GetTotalArea();
    std::vector<int32> widths;
    for (int32 col = 0; col < total.GetColCount(); ++col) {
        const GridArea cell = spans->GetCellArea(GridAddress(row, col));
        // A merged cell turns up once for each column it covers; it is counted only at its top
        // left address.
        if (cell.GetTopLeft() == GridAddress(row, col)) widths.push_back(cell.GetColCount());
    }
    ErrorCode first = kSuccess;
    int32 cursor = 0;
    for (const int32 span : widths) {
        if (span > 1) {
            const GridArea lines(total.Top() + row, total.Left() + cursor, total.Bottom(), total.Left() + cursor + span);
            const ErrorCode result = ProcessResetting(TableCommandUtils::CreateApplyCellStrokeCmd(
                ::GetUIDRef(table), lines, Tables::eInteriorCols, ITableCellAttributes::kStrokeWeight,
                PMString("0", PMString::kDontTranslateDuringCall)));
            // The remaining groups are still done after a failure, and the first error is kept for
            // the result.
            if (first == kSuccess) first = result;
        }
        cursor += span;
    }
    return first;
}

// The stroke attribute takes a swatch by name, so the swatch is first found or made and its own
// name is then passed on, which need not be the text the caller gave. An unusable name or a null
// table gives kFailure with no stroke changed.
ErrorCode TBTableUtils::SetCellStrokeSwatch(ITableModel* table, const PMString& swatch, const GridArea& area,
                                            int32 sides)
{
    Utils<ITBGraphicUtils> graphics;
    IDataBase* db = table ? ::GetDataBase(table) : nullptr;
    // The document's swatch of that name, or a new one for a colour value ("#RRGGBB",
    // "c..m..y..k.."): any other name would draw nothing the user chose.
    const UID found = graphics && db ? graphics->AquireNamedSwatch(db, swatch) : kInvalidUID;
    if (!found.IsValid()) return kFailure;
    InterfacePtr<ISwatch> acquired(db, found, IID_ISWATCH);
    if (!acquired) return kFailure;
    return ProcessTableCommand(TableCommandUtils::CreateApplyCellStrokeCmd(::GetUIDRef(table), area, sides,
                                                              ITableCellAttributes::kStrokeColor, acquired->GetName()));
}

ErrorCode TBTableUtils::SetCellStrokeTint(ITableModel* table, const PMReal& tint, const GridArea& area, int32 sides)
{
    if (!table) return kFailure;
    PMString value;
    value.AppendNumber(tint);
    return ProcessTableCommand(TableCommandUtils::CreateApplyCellStrokeCmd(::GetUIDRef(table), area, sides,
                                                              ITableCellAttributes::kStrokeTint, value));
}

ErrorCode TBTableUtils::ApplyColumnWidth(ITableModel* table, int32 first, int32 count, const PMReal& width)
{
    if (!table) return kFailure;
    return ProcessTableCommand(TableCommandUtils::CreateResizeColumnsCmd(::GetUIDRef(table), first, count, width));
}

ErrorCode TBTableUtils::SetCellScriptLabel(ITableModel* table, const GridAddress& cell, const PMString& label)
{
    if (!table) return kFailure;
    return ProcessResetting(TableCommandUtils::CreateApplyCellAttributeCmd(
        ::GetUIDRef(table), GridArea(cell.Row(), cell.Col(), cell.Row() + 1, cell.Col() + 1),
        ITableCellAttributes::kLabel, label));
}

PMString TBTableUtils::GetCellScriptLabel(ITableModel* table, const GridAddress& cell)
{
    return GetCellScriptLabel(table, cell, PMString(ITableCellAttributes::kLabelKey));
}

PMString TBTableUtils::GetTablesScriptLabel(ITableModel* table)
{
    return GetTableScriptLabel(table, PMString(IScriptLabel::kDefaultScriptLabelKey));
}

// An address outside the table is refused before a command is made. A failure resets the global
// error code and is seen only in the result.
ErrorCode TBTableUtils::SetCellScriptLabel(ITableModel* table, const GridAddress& cell, const PMString& key,
                                           const PMString& value)
{
    if (!table || !table->IsValidGridAddress(cell)) return kFailure;
    return ProcessResetting(TableCommandUtils::CreateSetCellLabelCmd(::GetUIDRef(table), GridArea(cell), key, value));
}

// Labels are looked up by the cell's grid ID, so the address is checked first and then translated.
// An invalid address gives the same empty string as a missing attribute interface.
PMString TBTableUtils::GetCellScriptLabel(ITableModel* table, const GridAddress& cell, const PMString& key)
{
    InterfacePtr<ITableCellAttributes> attributes(table, IID_ITABLECELLATTRIBUTES);
    if (!attributes || !table->IsValidGridAddress(cell)) return PMString();
    return attributes->GetLabel(table->GetGridID(cell), key);
}

// Stops at the first cell that fails, leaving the labels already set.
ErrorCode TBTableUtils::SetScriptLabel(ITableModel* table, const GridArea& area, const PMString& key,
                                       const PMString& value)
{
    if (!table) return kFailure;
    InterfacePtr<ITableSpans> spans(table, IID_ITABLESPANS);
    for (const GridAddress& cell : table->GetCellsInArea(area)) {
        // A merged cell appears under several addresses, and only its anchor gets the label.
        // Without the spans interface each address is labelled.
        if (spans && !spans->IsAnchor(cell)) continue;
        const ErrorCode result = SetCellScriptLabel(table, cell, key, value);
        if (result != kSuccess) return result;
    }
    return kSuccess;
}

namespace {

PMString NumberList(std::initializer_list<int32> numbers)
{
    PMString text("(", PMString::kDontTranslateDuringCall);
    bool first = true;
    for (int32 n : numbers) {
        if (!first) text.Append(PMString(", ", PMString::kDontTranslateDuringCall));
        text.AppendNumber(n);
        first = false;
    }
    text.Append(PMString(")", PMString::kDontTranslateDuringCall));
    text.SetTranslatable(kFalse);
    return text;
}

}  // namespace

// The message must be read before the code is reset, because the reset ends the error it belongs
// to. When the host has no text, the number of the code stands in, so the result is not empty.
PMString TBTableUtils::TakeHostErrorText(ErrorCode code)
{
    PMString message = ErrorUtils::PMGetGlobalErrorString();
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    if (message.IsEmpty()) message.AppendNumber(code);
    return message;
}

// Gives the column before the row, the reverse of the GridAddress constructor: GridAddress(4, 2)
// reads "(2, 4)".
PMString TBTableUtils::GridAddressText(const GridAddress& cell)
{
    return NumberList({cell.Col(), cell.Row()});
}

// The order is left, top, right, bottom, while the GridArea constructor takes top first:
// GridArea(1, 0, 4, 3) reads "(0, 1, 3, 4)". Right and bottom are the first column and row outside
// the area.
PMString TBTableUtils::GridAreaText(const GridArea& area)
{
    return NumberList({area.Left(), area.Top(), area.Right(), area.Bottom()});
}

// A range of length 0 counts as blank, while a null story does not. The character U+FEFF is
// accepted beside the white space.
bool16 TBTableUtils::ContainsOnlyWhitespace(ITextModel* story, int32 start, int32 length)
{
    if (!story) return kFalse;
    const WideString text = story->GetText(start, length);
    for (int32 i = 0; i < text.Length(); ++i)
        if (text[i] != 0xFEFF && !UnicodeUtils::IsWhiteSpace(text[i])) return kFalse;
    return kTrue;
}

// Empties every cell of the area except the first one listed, so that this one's content is what
// the merged cell keeps. Frames in graphic cells are deleted and text is removed up to its last
// character. A failure ends the work with the earlier cells already emptied.
ErrorCode TBTableUtils::PrepareAreaForMerge(ITableModel* table, const GridArea& area)
{
    InterfacePtr<ITextModel> story(QueryTextModel(table));
    InterfacePtr<ITextModelCmds> textCommands(story, IID_ITEXTMODELCMDS);
    Utils<ITBCommands> commands;
    if (!story || !textCommands || !commands) return kFailure;
    const K2Vector<GridAddress> cells = table->GetCellsInArea(area);
    // Starts at 1 to spare the first cell.
    for (size_t i = 1; i < cells.size(); ++i) {
        const GridAddress& cell = cells[i];
        if (CellContentUtils::IsGraphicCell(table, cell)) {
            const UIDRef frame = CellContentUtils::GetPageItem(table, cell);
            // A graphic cell with no valid frame makes the area unfit for the merge instead of
            // being passed over.
            if (!frame.GetDataBase() || !frame.GetUID().IsValid()) return kFailure;
            InterfacePtr<ICommand> remove(commands->QueryDeleteCmd(UIDList(frame)));
            if (!remove) return kFailure;
            if (const ErrorCode deleted = commands->ProcessCommand(remove); deleted != kSuccess) {
                ErrorUtils::PMSetGlobalErrorCode(kSuccess);
                return deleted;
            }
            continue;
        }
        int32 start = 0, length = 0;
        // A length of 1 is an empty cell: its last character is not part of the content and must
        // stay.
        if (GetCellTextModelStartAndLength(table, cell, start, length) && length > 1)
            TBTextUtils::DeleteText(story, start, length - 1);
    }
    return kSuccess;
}

// Cells match only when both are graphic or both are text. Frames are compared by their graphic
// content, text cells over their full ranges. Missing frames, a missing story or a cell without a
// text range count as no match, so doubtful cells are not merged.
bool16 TBTableUtils::CheckContentMatchForMerge(ITableModel* table, const GridAddress& a, const GridAddress& b,
                                               int32 option)
{
    if (!table) return kFalse;
    const bool graphicA = CellContentUtils::IsGraphicCell(table, a);
    if (graphicA != CellContentUtils::IsGraphicCell(table, b)) return kFalse;
    if (graphicA) {
        const UIDRef itemA = CellContentUtils::GetPageItem(table, a), itemB = CellContentUtils::GetPageItem(table, b);
        if (!itemA.GetDataBase() || !itemB.GetDataBase()) return kFalse;
        return TBTextUtils::CompareTextRangesCompareGraphicContent(itemA.GetDataBase(), itemA.GetUID(), itemB.GetUID());
    }
    InterfacePtr<ITextModel> story(QueryTextModel(table));
    int32 startA = 0, lengthA = 0, startB = 0, lengthB = 0;
    if (!story || !GetCellTextModelStartAndLength(table, a, startA, lengthA) ||
        !GetCellTextModelStartAndLength(table, b, startB, lengthB))
        return kFalse;
    const TBTextUtils::TextRange rangeA{story.get(), startA, startA + lengthA};
    const TBTextUtils::TextRange rangeB{story.get(), startB, startB + lengthB};
    if (!TBTextUtils::CompareTextRanges(rangeA, rangeB)) return kFalse;
    // Under this option two equal but blank cells do not match. An empty cell has length 1, so 0
    // characters are tested, which counts as blank.
    if (option == 2 /* eMergeIfPopulatedContentMatches */ &&
        (ContainsOnlyWhitespace(story, startA, lengthA - 1) || ContainsOnlyWhitespace(story, startB, lengthB - 1)))
        return kFalse;
    return kTrue;
}

// Inserts a column at index at and fills it from column from. Here at may equal the column count,
// which appends the copy, while from must be an existing column.
ErrorCode TBTableUtils::InsertColumnCopy(ITableModel* table, int32 from, int32 at, PMString& message)
{
    // The copied text brings its attribute characters along.
    TBTableModelObserverEnabler observerOff(kFalse);
    InterfacePtr<ITextModel> story(QueryTextModel(table));
    InterfacePtr<ITableColumnWidths> widths(table, IID_ITABLECOLUMNWIDTHS);
    const int32 columns = table ? table->GetTotalCols().count : 0;
    if (!story || !widths || from < 0 || from >= columns || at < 0 || at > columns) {
        message = PMString("The column to copy is not in the table.", PMString::kDontTranslateDuringCall);
        return kFailure;
    }
    // Read before the insertion, while from still names the source column.
    const PMReal width = widths->GetColumnWidth(from);
    ErrorCode result = ProcessTableCommand(TableCommandUtils::CreateInsertColsCmd(::GetUIDRef(table), at, 1));
    if (result == kSuccess) result = ApplyColumnWidth(table, at, 1, width);
    if (result != kSuccess) {
        message = PMString("A column cannot be inserted.", PMString::kDontTranslateDuringCall);
        return result;
    }
    // Inserting at or before the source moves it one to the right. With from 2 and at 1 the source
    // is then column 3; with from 1 and at 2 it stays 1.
    const int32 source = from < at ? from : from + 1;
    // The copy's cells take the text (with its anchored frames) or the frame of the column's.
    const UIDRef ref = ::GetUIDRef(table);
    result = ProcessTableCommand(CellContentUtils::CreateCopyCellsCmd(ref, GridArea(0, source, table->GetTotalRows().count, source + 1),
                                                          ref, GridAddress(0, at), ICopyCellsCmdData::kCopyContent));
    if (result != kSuccess) {
        message = PMString("The cells of a copied column cannot be copied.", PMString::kDontTranslateDuringCall);
        return result;
    }
    return kSuccess;
}

// Inserts the text at the start of the target and removes nothing there, so the target should be
// empty beforehand. Anchored objects and frames are not handled separately; text and character
// overrides are what is carried over.
ErrorCode TBTableUtils::CopyCellText(ITableModel* table, const GridAddress& from, const GridAddress& to)
{
    InterfacePtr<ITextModel> story(QueryTextModel(table));
    int32 start = 0, length = 0, at = 0, targetLength = 0;
    if (!story || !TBTextUtils::GetTableCellStartLength(from, table, start, length) ||
        !TBTextUtils::GetTableCellStartLength(to, table, at, targetLength))
        return kFailure;
    // An empty source leaves the target as it is and counts as success.
    if (length <= 1) return kSuccess;
    InterfacePtr<IAttributeStrand> strand(
        static_cast<IAttributeStrand*>(story->QueryStrand(kCharAttrStrandBoss, IID_IATTRIBUTESTRAND)));
    // The source is read completely before the first insertion. A target that stands earlier in
    // the story would otherwise shift the source's indexes during the copy.
    return WriteCellText(story, at, ReadCellText(story, strand, start, length - 1));
}

ErrorCode TBTableUtils::SetTableScriptLabel(ITableModel* table, const PMString& label, const PMString& key)
{
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kTBSetTableScriptLabelCmdBoss));
    InterfacePtr<IStringListData> data(command, IID_ISTRINGLISTDATA);
    if (!table || !command || !data) return kFailure;
    K2Vector<PMString> pair;
    // The command's list holds the key first and the label second, the reverse of this method's
    // parameters.
    pair.push_back(key);
    pair.push_back(label);
    data->Set(pair);
    command->SetItemList(UIDList(::GetUIDRef(table)));
    const ErrorCode result = CmdUtils::ProcessCommand(command);
    // The failure travels in the result.
    if (result != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return result;
}

// An empty string can mean a missing label interface as well as whatever the interface returns for
// the key.
PMString TBTableUtils::GetTableScriptLabel(ITableModel* table, const PMString& key)
{
    InterfacePtr<IScriptLabel> labels(table, IID_ISCRIPTLABEL);
    return labels ? labels->GetTag(key) : PMString();
}

// Finds the table's place in the text through the item that anchors it. The result is -1 when the
// layout, the anchor or its text position is missing, so callers must test for a negative index
// before using it.
int32 TBTableUtils::GetAnchorIndex(ITableModel* table)
{
    InterfacePtr<ITableLayout> layout(table, IID_ITABLELAYOUT);
    const UID anchor = layout ? layout->GetAnchorUID() : kInvalidUID;
    if (!anchor.IsValid()) return -1;
    InterfacePtr<IOwnedItem> owned(::GetDataBase(table), anchor, IID_IOWNEDITEM);
    return owned ? owned->GetTextIndex() : -1;
}

// Shows the processor the table and its body cells, or only the cells of area if one is given;
// ProcessTable is then not called. The walk ends with kFalse when the processor refuses the table
// or a frame. Processing a text cell gives no result that could stop it.
bool16 TBTableUtils::CallTagProcessor(ITableModel* table, ITBTagProcessor* processor, const GridArea* area,
                                      GridAddress* current)
{
    InterfacePtr<ITextModel> story(QueryTextModel(table));
    if (!story || !processor) return kFalse;
    // The whole table is the processor's first: then the cells of its body, header and footer
    // rows being the template's, not the data's.
    GridArea walked;
    if (area) {
        walked = *area;
    } else {
        if (!processor->ProcessTable(table)) return kFalse;
        // Read after ProcessTable, so that rows the processor has added or removed there are taken
        // into account.
        const RowRange body = table->GetBodyRows();
        walked = GridArea(body.start, 0, body.End(), table->GetTotalCols().count);
    }
    InterfacePtr<ITableSpans> spans(table, IID_ITABLESPANS);
    constexpr int32 kCellWalkFlags = 27;
    for (const GridAddress& cell : table->GetCellsInArea(walked)) {
        if (spans && !spans->IsAnchor(cell)) continue;
        // Set before the cell is handled, so that code sharing this address knows the present cell
        // during the callback. After a refused frame it still names the cell where the walk
        // stopped.
        if (current) *current = cell;
        if (CellContentUtils::IsGraphicCell(table, cell)) {
            // An untagged graphic cell is the processor's too: it may be the one to tag it.
            const UIDRef frame = CellContentUtils::GetPageItem(table, cell);
            if (frame == UIDRef::gNull) continue;
            InterfacePtr<ITBPageItemData> data(frame, IID_ITBPAGEITEMDATA);
            if (!processor->ProcessAdornedFrame(frame, data)) return kFalse;
            continue;
        }
        int32 start = 0, length = 0;
        // The range is looked up cell by cell, since processing an earlier cell may have changed
        // the length of the story. Empty cells are passed over.
        if (!TBTextUtils::GetTableCellStartLength(cell, table, start, length) || length <= 1) continue;
        TBTextUtils::ProcessTextModelRange(story, start, start + length - 1, processor, kCellWalkFlags);
    }
    return kTrue;
}
