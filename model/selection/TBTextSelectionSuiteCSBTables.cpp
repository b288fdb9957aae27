// The products selected in a panel as the rows of a new table at the caret, or filled into
// the cells of an existing table from the selected cell on. Runs of more than 100 products
// are done without undo once the user agrees.

#include "TBTextSelectionSuiteCSB.h"

#include "ITBCommands.h"
#include "ITBField.h"
#include "ITBProductGroupWrapper.h"
#include "ITBUtils.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBDisableUndoSupportContext.h"
#include "TBError.h"
#include "TBPlaceHolderField.h"
#include "TBSelectionSuiteFailure.h"
#include "TBTextUtils.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/IAbortableCmdSeq.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/GeometryTypes.h"
#include "layout/IGeometryFacade.h"
#include "layout/IMultiColumnTextFrame.h"
#include "layout/ITextFrameColumn.h"
#include "layout/TransformTypes.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "objectmodel/Utils.h"
#include "selection/ISelectionUtils.h"
#include "tables/ITableModel.h"
#include "tables/ITableSpans.h"
#include "tables/ITableTarget.h"
#include "tables/TableAnchorUtils.h"
#include "tables/TableCommandUtils.h"
#include "text/ITextModel.h"
#include "user/CAlert.h"
#include "user/RangeProgressBar.h"

#include <optional>

namespace {

// Width in points given to the columns of a new table when no text frame is found to measure.
constexpr double kDefaultColumnWidth = 40.0;
// Lower limit for a column, in points, applied both when a table is made and when its columns are
// fitted to the panel's proportions. Columns raised to it can add up to more than the frame's
// width.
constexpr double kMinimumColumnWidth = 3.0;
constexpr double kNewRowHeight = 3.0;
// The limit itself can still be undone: 100 rows keep undo, 101 rows bring up the question.
constexpr int32 kMostUndoableRows = 100;
constexpr int32 kNotUndoableAlertID = 0x53512;

// The steps both insertions share before they change anything: the warning for a run
// that cannot be undone (false when the user declines), the content-creation fields, and
// undo switched off for the run when it is long.
class TBTableInsertionGuard {
public:
    // Call this once, before the first change to the document, and keep the guard alive until the
    // insertion is over, since the context it holds ends with it. `rows` only decides whether undo
    // is given up; `wrapper` is the whole tree, not just the level being inserted.
    bool Begin(const UIDRef& document, int32 rows, ITBProductGroupWrapper* wrapper)
    {
        fNotUndoable = rows > kMostUndoableRows;
        if (fNotUndoable) {
            const int16 answer = CAlert::WarningAlertWithDontShowAgain(
                PMString("0x53500kTBOperationNotUndoableKey"), kNotUndoableAlertID, kTrue, CAlert::kWarningIcon,
                PMString(), PMString("Yes"), PMString("No"));
            // "No" has two codes, with and without the "don't show again" box. Any other answer
            // lets the run go on.
            if (answer == CAlert::kSecondButton || answer == CAlert::kSecondButtonDontShowAgain) return false;
            // Only once the user agreed: declining keeps the history.
            if (Utils<ITBUtils> utils; utils) utils->DiscardCommandHistory(document);
        }
        if (Utils<ITBUtils> utils; utils) utils->UpdateContentCreationCustomFields(wrapper);
        if (fNotUndoable) fUndoOff.emplace(document);
        return true;
    }
    bool IsNotUndoable() const { return fNotUndoable; }

private:
    bool fNotUndoable = false;
    // Optional so that a short run does not create the context at all. It is destroyed with the
    // guard, whether the inserting method returns or throws.
    std::optional<TBDisableUndoSupportContext> fUndoOff;
};

// A document is addressed by the root UID of its database; without a database the answer is the
// null reference.
UIDRef DocumentOf(IDataBase* db)
{
    return db ? UIDRef(db, db->GetRootUID()) : UIDRef::gNull;
}

// In a merged cell only the anchor address holds content, so the other addresses under the span
// are refused. A table without the spans interface needs no more than a valid address.
bool IsUsableCell(ITableModel* table, const GridAddress& cell)
{
    if (!table->IsValidGridAddress(cell)) return false;
    InterfacePtr<ITableSpans> spans(table, IID_ITABLESPANS);
    return !spans || spans->IsAnchor(cell);
}

// The child's n-th selected field into the cell; a missing or placeholder field leaves it
// empty (0).
ErrorCode FillCell(const TBTextSelectionSuiteCSB& suite, ITBProductGroupWrapper* child, int32 n, ITableModel* table,
                   const GridAddress& cell, PMString& errorText)
{
    ITBField* field = child->GetNthSelectedField(n);
    // All these cases answer kSuccess so that the caller goes on with the next cell. The skipped
    // field still uses up its column, which keeps the later fields under their headings.
    if (!field || dynamic_cast<TBPlaceHolderField*>(field) || !IsUsableCell(table, cell)) return kSuccess;
    // Project and record are looked up by the field's name, so the cell is filled from the record
    // the wrapper names for this very field.
    const PMString name = field->GetName();
    return suite.InsertFieldIntoTableCell(child->GetProjectForField(name), child->GetRecordForField(name), field, cell,
                                          table, errorText);
}

}  // namespace

// Needs a table behind the selection, a text model for that table, and a story that is not locked.
// A missing interface answers kFalse rather than an error.
bool16 TBTextSelectionSuiteCSB::CanInsertIntoTable() const
{
    InterfacePtr<ITableModel> table(QueryTableModel());
    InterfacePtr<ITextModel> story(table ? TBTextUtils::QueryTextModelForTableModel(table) : nullptr);
    return story && !TBTextUtils::IsTextModelLocked(story) ? kTrue : kFalse;
}

// Walks the whole tree and counts the selected wrappers of type 0, at whatever depth they are. A
// null wrapper counts 0, so the recursion needs no check of its own.
int32 TBTextSelectionSuiteCSB::GetNumberOfRowsToInsert(ITBProductGroupWrapper* wrapper)
{
    if (!wrapper) return 0;
    int32 rows = wrapper->GetType() == 0 && wrapper->GetSelected() ? 1 : 0;
    for (int32 i = 0; i < wrapper->Length(); ++i) rows += GetNumberOfRowsToInsert(wrapper->GetByIndex(i));
    return rows;
}

// Depth-first search for the first selected wrapper of type 0; its parent is the level whose
// children become the rows. Selected wrappers under another parent do not influence the choice.
// Null means that nothing is selected, and both insertions then fail before asking the user
// anything.
ITBProductGroupWrapper* TBTextSelectionSuiteCSB::GetInsertionLevel(ITBProductGroupWrapper* wrapper)
{
    if (!wrapper) return nullptr;
    if (wrapper->GetType() == 0 && wrapper->GetSelected()) return wrapper->GetParent();
    for (int32 i = 0; i < wrapper->Length(); ++i)
        if (ITBProductGroupWrapper* level = GetInsertionLevel(wrapper->GetByIndex(i))) return level;
    return nullptr;
}

// Fills an existing table and adds no rows or columns: what does not fit into the area is left
// out. A refusal in the guard also comes back as kFailure, with errorText untouched.
ErrorCode TBTextSelectionSuiteCSB::InsertIntoTable(ITBProductGroupWrapper* wrapper, PMString& errorText) const
{
    try {
        InterfacePtr<ITableTarget> target(this, IID_ITABLETARGET);
        InterfacePtr<ITableModel> table(QueryTableModel());
        if (!target || !table) return kFailure;
        ITBProductGroupWrapper* level = GetInsertionLevel(wrapper);
        if (!level) return kFailure;
        GridArea area = target->GetRange();
        // A caret or text range in a cell: from that cell to the end of the body.
        if (InterfacePtr<ITextModel> caret(QueryTextModel()); caret) {
            // Bottom and right of a GridArea are exclusive. With body rows 1 to 5, four columns
            // and the caret in row 2, column 1, the area is (2, 1, 6, 4): four rows of three
            // columns. With the caret in the last body row only one row is left, and the products
            // are then laid along it.
            const RowRange body = table->GetBodyRows();
            area = GridArea(area.Top(), area.Left(), body.start + body.count, table->GetTotalCols().count);
        }
        IDataBase* db = ::GetDataBase(table);
        if (!db) return kFailure;
        TBTableInsertionGuard guard;
        if (!guard.Begin(DocumentOf(db), GetNumberOfRowsToInsert(level), wrapper)) return kFailure;
        return InsertTheseProductsIntoThisTable(level, table, area, errorText);
    } catch (const TBError& error) {
        errorText = error.GetErrorText();
        return TBSelectionSuiteFailure::Report(error);
    }
}

// Replaces the selected text with a new table. Everything that can be checked or measured comes
// first; the document's text is changed only in FillNewTable, inside the command sequence.
ErrorCode TBTextSelectionSuiteCSB::InsertTable(ITBProductGroupWrapper* wrapper, int16 withHeadings,
                                               PMString& errorText) const
{
    try {
        InterfacePtr<ITextModel> story(QueryTextModel());
        if (!story) return kFailure;
        const RangeData range = GetTextRange();
        ITBProductGroupWrapper* level = GetInsertionLevel(wrapper);
        if (!level) return kFailure;
        const int32 rows = GetNumberOfRowsToInsert(level);
        IDataBase* db = story->GetUIDRef().GetDataBase();
        if (!db) return kFailure;
        TBTableInsertionGuard guard;
        if (!guard.Begin(DocumentOf(db), rows, wrapper)) return kFailure;
        const int32 columns = level->CountSelectedFields();
        PMReal columnWidth = 0;
        PMReal totalWidth = 0;
        // Measured before the text is deleted, while the start of the range still lies in the
        // frame the user selected in.
        CalculateCellDimensions(story, range.Start(), rows, columns, columnWidth, totalWidth);

        // A failure part-way takes the deleted text and the half-made table back with it,
        // and the selection (when undo is on; a long run cannot be rolled back).
        ErrorCode result = kFailure;
        {
            // The sequence starts out as kFailure, so an exception that skips SetState leaves it
            // marked as failed. The inner block ends it before the selection is restored below,
            // because the deleted text must be back by then.
            std::optional<TBAbortableCmdSequenceContext> sequence;
            if (!guard.IsNotUndoable()) sequence.emplace(kFailure);
            // Only the value 1 asks for a heading row; any other value makes a table without one.
            result = FillNewTable(story, range, level, rows, columns, columnWidth, totalWidth, withHeadings == 1,
                                  errorText);
            if (sequence) sequence->SetState(result);
        }
        if (result != kSuccess && !guard.IsNotUndoable())
            if (Utils<ISelectionUtils> selections; selections)
                selections->SelectText(story->GetUIDRef(), range.Start(), range.Length());
        return result;
    } catch (const TBError& error) {
        errorText = error.GetErrorText();
        return TBSelectionSuiteFailure::Report(error);
    }
}

// The steps between deletion and filling build on each other, and the first one to fail ends the
// method. It undoes nothing itself: taking back is left to the sequence InsertTable holds around
// it.
ErrorCode TBTextSelectionSuiteCSB::FillNewTable(ITextModel* story, const RangeData& range,
                                                ITBProductGroupWrapper* level, int32 rows, int32 columns,
                                                const PMReal& columnWidth, const PMReal& totalWidth,
                                                bool withHeadings, PMString& errorText) const
{
    if (!TBTextUtils::DeleteText(story, range.Start(), range.Length())) return kFailure;
    // Heading and body rows are counted apart: 12 products with headings give 13 rows, of which
    // the body starts at row 1.
    InterfacePtr<ITableModel> table(CreateNewTable(story, range.Start(), withHeadings ? 1 : 0, rows, 0, columns,
                                                   PMReal(kNewRowHeight), columnWidth));
    if (!table) return kFailure;
    // The table was made with equal columns; this gives them the proportions of the panel's
    // columns.
    if (!ResizeColumns(::GetUIDRef(table), totalWidth, level)) return kFailure;
    if (withHeadings && !InsertColumnHeadings(table, level)) return kFailure;
    // The body range leaves out the heading row, so the products do not overwrite the names just
    // written there.
    const RowRange body = table->GetBodyRows();
    return InsertTheseProductsIntoThisTable(
        level, table, GridArea(body.start, 0, body.start + body.count, table->GetTotalCols().count), errorText);
}

// An early return leaves columnWidth at the default and totalWidth as the caller passed it, so the
// caller must initialise totalWidth.
void TBTextSelectionSuiteCSB::CalculateCellDimensions(ITextModel* story, int32 textIndex, int32 rows,
                                                      int32 columns, PMReal& columnWidth, PMReal& totalWidth) const
{
    columnWidth = kDefaultColumnWidth;
    if (rows < 1 || columns < 1) return;
    InterfacePtr<ITextFrameColumn> column(TBTextUtils::QueryParcelContaining(story, textIndex));
    InterfacePtr<IMultiColumnTextFrame> frame(column ? column->QueryMultiColumnTextFrame() : nullptr);
    Utils<IGeometryFacade> geometry;
    if (!frame || !geometry) return;
    const PMRect bounds =
        geometry->GetItemBounds(::GetUIDRef(frame), Transform::PasteboardCoordinates(), Geometry::kPathBounds);
    totalWidth = bounds.Width();
    // Example: a frame 180 points wide with 4 fields gives 45 points each; 100 points with 50
    // fields would give 2 and is raised to 3.
    columnWidth = bounds.Width() / columns;
    if (columnWidth < kMinimumColumnWidth) columnWidth = kMinimumColumnWidth;
}

// Answers a model with a reference the caller owns and should take into an InterfacePtr, or null
// when any step failed.
ITableModel* TBTextSelectionSuiteCSB::CreateNewTable(ITextModel* story, int32 textIndex, int32 headerRows,
                                                     int32 bodyRows, int32 footerRows, int32 columns,
                                                     const PMReal& rowHeight, const PMReal& columnWidth) const
{
    Utils<ITBCommands> commands;
    const int32 rows = headerRows + bodyRows + footerRows;
    if (!commands || rows < 1 || columns < 1) return nullptr;
    // The host's new table, anchored at the index, then its sections and sizes: all of it
    // or nothing.
    IAbortableCmdSeq* sequence = CmdUtils::BeginAbortableCmdSeq();
    const UIDRef table = TableAnchorUtils::CreateAnchoredTable(story->GetUIDRef(), textIndex, rows, columns);
    bool made = table != UIDRef::gNull;
    // Skipped for a table of body rows alone.
    if (made && (headerRows > 0 || footerRows > 0)) {
        InterfacePtr<ICommand> sections(TableCommandUtils::CreateSetTableSectionsCmd(table, headerRows, footerRows));
        made = sections && commands->ProcessCommand(sections) == kSuccess;
    }
    if (made) {
        // Rows are counted over the whole table, so the heading row gets the same height as the
        // others.
        InterfacePtr<ICommand> heights(TableCommandUtils::CreateResizeRowsCmd(table, 0, rows, rowHeight));
        made = heights && commands->ProcessCommand(heights) == kSuccess;
    }
    if (made) {
        InterfacePtr<ICommand> widths(TableCommandUtils::CreateResizeColumnsCmd(table, 0, columns, columnWidth));
        made = widths && commands->ProcessCommand(widths) == kSuccess;
    }
    if (!made) {
        if (sequence) CmdUtils::AbortCommandSequence(sequence);
        // The failure is reported by the null result. A global error left standing would make the
        // host's later commands fail too.
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return nullptr;
    }
    if (sequence) CmdUtils::EndCommandSequence(sequence);
    InterfacePtr<ITableModel> model(table, IID_ITABLEMODEL);
    return model.forget();
}

// Takes the panel widths in the order of the selected fields, which is also the order of the
// table's columns.
bool16 TBTextSelectionSuiteCSB::ResizeColumns(const UIDRef& table, const PMReal& totalWidth,
                                              ITBProductGroupWrapper* level) const
{
    K2Vector<int32> widths;
    for (int32 i = 0; i < level->CountSelectedFields(); ++i) widths.push_back(level->GetNthSelectedColumnWidth(i));
    return ResizeColumns(table, totalWidth, widths);
}

bool16 TBTextSelectionSuiteCSB::ResizeColumns(const UIDRef& table, const PMReal& totalWidth,
                                              const K2Vector<int32>& widths) const
{
    Utils<ITBCommands> commands;
    if (!commands) return kFalse;
    K2Vector<PMReal> real;
    CalculateRealColumnWidths(totalWidth, widths, real);
    // One command per column, as the widths differ. When one fails, the columns before it keep
    // their new width until the caller's sequence is rolled back.
    for (int32 i = 0; i < real.Length(); ++i) {
        InterfacePtr<ICommand> resize(commands->QueryResizeColumnCmd(table, real[i], i, 1));
        if (!resize) return kFalse;
        if (commands->ProcessCommand(resize) != kSuccess) {
            ErrorUtils::PMSetGlobalErrorCode(kSuccess);
            return kFalse;
        }
    }
    return kTrue;
}

// Shares the total out from left to right: each column takes its part of what is still left,
// measured against the widths still to come. Widths 1, 1, 2 in 200 points give 1/4 of 200 = 50,
// 1/3 of 150 = 50 and 2/2 of 100 = 100.
void TBTextSelectionSuiteCSB::CalculateRealColumnWidths(const PMReal& totalWidth, const K2Vector<int32>& widths,
                                                        K2Vector<PMReal>& result)
{
    PMReal remaining = totalWidth;
    const int32 count = widths.Length();
    for (int32 i = 0; i < count; ++i) {
        const int32 sum = GetTotalWidth(widths.data() + i, static_cast<size_t>(count - i));
        // Columns without panel widths from here on share what remains equally.
        const float share = sum != 0 ? static_cast<float>(widths[i]) / static_cast<float>(sum)
                                     : 1.0f / static_cast<float>(count - i);
        PMReal width = PMReal(share) * remaining;
        // Raising a narrow column takes the difference from those after it: widths 1 and 99 in 100
        // points give 3 and 97. When the remainder is used up or negative, the later columns get
        // the minimum as well.
        if (width < PMReal(kMinimumColumnWidth)) width = kMinimumColumnWidth;
        result.push_back(width);
        remaining -= width;
    }
}

// Takes a pointer and a count so that the tail of a list can be summed without copying it.
int32 TBTextSelectionSuiteCSB::GetTotalWidth(const int32* widths, size_t count)
{
    int32 total = 0;
    for (size_t i = 0; i < count; ++i) total += widths[i];
    return total;
}

// Writes the field names of the first record into row 0, which must be the heading row.
bool16 TBTextSelectionSuiteCSB::InsertColumnHeadings(ITableModel* table, ITBProductGroupWrapper* level) const
{
    InterfacePtr<ITextModel> story(table ? TBTextUtils::QueryTextModelForTableModel(table) : nullptr);
    ITBProductGroupWrapper* product = level ? level->GetFirstRecordWrapper() : nullptr;
    if (!story || !product) return kFalse;
    for (int32 i = 0; i < product->CountSelectedFields(); ++i) {
        int32 start = 0;
        int32 length = 0;
        // No such cell means the table has fewer columns than there are fields; the rest is
        // dropped and the call still succeeds.
        if (!TBTextUtils::GetTableCellStartLength(GridAddress(0, i), table, start, length)) break;
        // The last character of a cell is its closing paragraph end and must stay, hence length -
        // 1.
        if (length > 1) TBTextUtils::DeleteText(story, start, length - 1);
        if (ITBField* field = product->GetNthSelectedField(i))
            TBTextUtils::InsertText(story, field->GetName(), start);
    }
    return kTrue;
}

ErrorCode TBTextSelectionSuiteCSB::InsertTheseProductsIntoThisTable(ITBProductGroupWrapper* level,
                                                                   ITableModel* table, const GridArea& area,
                                                                   PMString& errorText) const
{
    // Checked before the first cell is filled, so a problem with the character styles leaves the
    // cells alone.
    if (!PreflightCharStyleSheets(level)) return kFailure;
    RangeProgressBar progress(PMString("Inserting fields", PMString::kDontTranslateDuringCall), 0,
                              GetNumberOfRowsToInsert(level), kFalse, kTrue);
    ErrorCode result = kSuccess;
    const int32 width = area.GetColCount();
    // An area of one row and one column does not come here; it is filled by the loop below.
    if (area.GetRowCount() == 1 && width > 1) {
        // One row: the products one after another along it.
        int32 column = 0;
        for (int32 c = 0; c < level->Length(); ++c) {
            ITBProductGroupWrapper* child = level->GetByIndex(c);
            // `column` runs on across products: with two fields per product the second starts at
            // column 2, and a row of six cells holds three. Once the row is full, the remaining
            // products write nothing.
            for (int32 n = 0; column < width && n < child->CountSelectedFields() && result == kSuccess; ++n, ++column)
                result = FillCell(*this, child, n, table, GridAddress(area.Top(), area.Left() + column), errorText);
            progress.SetPosition(c);
            // Cancelling counts as a failure, so InsertTable takes the new table back when undo is
            // on.
            if (progress.WasCancelled()) result = kFailure;
            if (result != kSuccess) break;
        }
        return result;
    }
    // The child's index is also its row offset in the area. Too many products are cut off without
    // an error: ten selected products over four rows fill four and answer kSuccess.
    for (int32 row = 0; row < level->Length() && result == kSuccess && row < area.GetRowCount(); ++row) {
        ITBProductGroupWrapper* child = level->GetByIndex(row);
        if (child->GetSelected()) {
            // Fields beyond the right edge of the area are dropped; a child with fewer fields
            // leaves the cells to its right as they were.
            const int32 fields = std::min(child->CountSelectedFields(), width);
            for (int32 k = 0; k < fields && result == kSuccess; ++k)
                result = FillCell(*this, child, k, table, GridAddress(area.Top() + row, area.Left() + k), errorText);
        }
        progress.SetPosition(row + 1);
        if (progress.WasCancelled()) result = kFailure;
    }
    return result;
}
