/*
 * Handles one logical row of a table, meaning fRow plus the further rows that its merged cells
 * reach into, and copies, compares, merges, tests and deletes it as a unit. The row extent is
 * worked out on first need and cached, and nearly all work then goes through the anchor cells of
 * that area. Changes are made by host commands, and most failures surface as a TBError. The
 * attribute, text and merge copiers write to rows at an offset that must already exist, while
 * InsertCopyOfRow makes its own room first. Cell text is located again after edits, because the
 * cells share one story and an insertion shifts what follows.
 */
#include "TBHostTableRow.h"

#include "ITBCommands.h"
#include "ITBLogicUtils.h"
#include "ITBPageItemData.h"
#include "ITBTableAttributeUtils.h"
#include "ITBTableUtils.h"
#include "ITBTextUtils.h"
#include "TBError.h"
#include "TBID.h"
#include "TBTableModelObserverEnabler.h"
#include "TBTableUtils.h"
#include "TBTextUtils.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "ITBGraphicUtils.h"
#include "TBTableAttrTextCommandPreProcess.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "layout/IMultiColumnTextFrame.h"
#include "tables/ITableCellAttributes.h"
#include "tables/ITableFrame.h"
#include "tables/ITableRowHeights.h"
#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/IRealNumberData.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "tables/CellContentUtils.h"
#include "tables/ITableLayout.h"
#include "tables/ITableModel.h"
#include "tables/ITableSpans.h"
#include "tables/TableCommandUtils.h"
#include "text/IItemStrand.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"
#include "text/TextIDs.h"
#include "user/CAlert.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <vector>

namespace {

// Both options that make a cell a candidate for merging. Whether the contents really match is
// decided later, by CheckContentMatchForMerge.
bool AsksToMerge(TBTableCellOptions::eMergeOption option)
{
    return option == TBTableCellOptions::eIfContentMatches || option == TBTableCellOptions::eMergeIfPopulatedContentMatches;
}

// The anchors of the cells of `area`, row by row.
std::vector<GridAddress> AnchorsIn(ITableModel* table, const GridArea& area)
{
    // A missing table or span interface gives an empty list, so loops over it do nothing and raise
    // no error of their own.
    std::vector<GridAddress> anchors;
    InterfacePtr<ITableSpans> spans(table, IID_ITABLESPANS);
    if (!table || !spans) return anchors;
    // A cell covered by a merge reports the area of its anchor, whose top left is another address.
    // With (2,0) merged over two columns, (2,0) passes and (2,1) is dropped, so merged content is
    // handled once.
    for (const GridAddress& cell : table->GetCellsInArea(area))
        if (spans->GetCellArea(cell).GetTopLeft() == cell) anchors.push_back(cell);
    return anchors;
}

// GetPostPopulationMergeRange and DeleteMergeCommand both search with these two strings and take
// offsets from their CharCount, so a change here changes what both accept.
const PMString kMarkerStart("{{MERGE", PMString::kDontTranslateDuringCall);
const PMString kMarkerEnd("}}", PMString::kDontTranslateDuringCall);

}  // namespace

// The row count is not worked out here. GetNumberOfRows does that on first use, which keeps
// short-lived objects such as the one in the static IsGroupRow cheap.
TBHostTableRow::TBHostTableRow(ITableModel* table, int32 row) : fTable(table, IID_ITABLEMODEL), fRow(row) {}

// Asks the other object for its count instead of copying the field, so the count is settled while
// fTable and fRow still name the source. InsertCopyOfRow and CreateCopyOfRow then move the copy
// elsewhere and it keeps the size of its source.
TBHostTableRow::TBHostTableRow(const TBHostTableRow& other)
    : fTable(other.fTable), fRow(other.fRow), fNumberOfRows(other.GetNumberOfRows())
{
}

TBHostTableRow& TBHostTableRow::operator=(const TBHostTableRow& other)
{
    if (this == &other) return *this;
    fTable = other.fTable;
    fRow = other.fRow;
    // As in the copy constructor, the count is settled on the source before it is taken over.
    fNumberOfRows = other.GetNumberOfRows();
    return *this;
}

// The tallest cell that starts in this one row, and at least 1. Cells reaching in from a row above
// are not counted, since their anchor lies elsewhere.
int32 TBHostTableRow::GetMaxRowSpan(int32 row) const
{
    InterfacePtr<ITableSpans> spans(fTable, IID_ITABLESPANS);
    int32 widest = 1;
    if (!fTable || !spans) return widest;
    for (int32 col = 0; fTable->IsValidGridAddress(GridAddress(row, col)); ++col) {
        const GridArea area = spans->GetCellArea(GridAddress(row, col));
        if (area.GetTopLeft() == GridAddress(row, col)) widest = std::max(widest, area.GetRowCount());
    }
    return widest;
}

// Number of table rows that belong together through row spans. Any positive cached value is
// returned as it is, so changes to the spans after the first call are not noticed. CollapseRows is
// the method that lowers the count afterwards.
int32 TBHostTableRow::GetNumberOfRows() const
{
    if (fNumberOfRows > 0) return fNumberOfRows;
    int32 last = fRow;
    // The end moves while the loop runs, so chained spans are followed. With fRow 4, a cell
    // spanning 2 rows in row 4 sets last to 5. If row 5 then starts a cell spanning 3 rows, last
    // becomes 7 and the count is 4.
    for (int32 row = fRow; row <= last; ++row) last = std::max(last, row + GetMaxRowSpan(row) - 1);
    fNumberOfRows = last - fRow + 1;
    return fNumberOfRows;
}

GridArea TBHostTableRow::GetGridArea() const
{
    // Columns are counted by probing addresses until one is invalid. Without a table the area has
    // no columns.
    int32 columns = 0;
    while (fTable && fTable->IsValidGridAddress(GridAddress(fRow, columns))) ++columns;
    // Bottom and right are exclusive: fRow 2 with 3 rows and 4 columns gives (2, 0, 5, 4). Callers
    // therefore use Right() - 1 for the last column.
    return GridArea(fRow, 0, fRow + GetNumberOfRows(), columns);
}

// Each caller in this class hands the result to an InterfacePtr, which releases it. It is null
// when there is no table.
ITextModel* TBHostTableRow::QueryTextModel() const
{
    return fTable ? TBTableUtils::QueryTextModel(fTable.get()) : nullptr;
}

// Inserts as many rows as this row covers below `after`, copies the cells into them and returns an
// object for the new rows. If the destination is this row's own table, `after` must not lie above
// the last source row, because fRow is read again after the insertion and has to point at the same
// cells still.
std::unique_ptr<TBHostTableRow> TBHostTableRow::InsertCopyOfRow(ITableModel* destination, int32 after, int32 options,
                                                                int16 recompose) const
{
    // A scoped object, held until the method returns, so the insertion, the copy and any
    // recomposition all run under it.
    TBTableModelObserverEnabler observerOff(kFalse);
    if (!destination) throw TBError(__FILE__, __LINE__);
    // Also settles the cached row count before the insertion changes the table.
    const GridArea source = GetGridArea();
    // Checked before the rows go in, so that a row the destination cannot hold changes nothing.
    if (!destination->IsValidGridAddress(GridAddress(0, source.Right() - 1)))
        throw TBError(kTBCopyCellFailedErr, TBTableUtils::GridAreaText(source),
                      TBTableUtils::GridAddressText(GridAddress(after + 1, 0)),
                      PMString("Can't copy row", PMString::kDontTranslateDuringCall));
    InterfacePtr<ICommand> insert(TableCommandUtils::CreateInsertRowsCmd(::GetUIDRef(destination), after,
                                                                         GetNumberOfRows(), Tables::eAfter));
    if (!insert) throw TBError(__FILE__, __LINE__);
    InterfacePtr<IRealNumberData> height(insert, IID_IREALNUMBERDATA);
    // Bit 8 picks the height given to the new rows: options 8 or 12 give 3.0, options 7 gives 0.0.
    // The value travels on the command, so it must be set before the command is processed.
    if (height) height->Set(PMReal((options & 8) ? 3.0 : 0.0));
    if (const ErrorCode inserted = CmdUtils::ProcessCommand(insert); inserted != kSuccess)
        throw TBError(kTBInsertRowsFailedErr, TBErrorNumberParameter(after), TBTableUtils::TakeHostErrorText(inserted));
    CopyRowViaCommand2(destination, after);
    // The copy constructor brings the row count along, so only the table and the first row need to
    // be replaced.
    auto copy = std::make_unique<TBHostTableRow>(*this);
    copy->fTable = InterfacePtr<ITableModel>(destination, IID_ITABLEMODEL);
    copy->fRow = after + 1;
    // Only rows holding frames or pictures need the layout before the caller goes on.
    if (recompose && ContainsOwnedObjectsOrGraphicCellWithThrow()) copy->Recompose();
    return copy;
}

// Copies the whole area in one command, onto rows that must already stand below `after`.
// InsertCopyOfRow calls it right after making them.
void TBHostTableRow::CopyRowViaCommand2(ITableModel* destination, int32 after) const
{
    InterfacePtr<ITableLayout> layout(fTable, IID_ITABLELAYOUT);
    if (!fTable || !destination || !layout) throw TBError(__FILE__, __LINE__);
    const GridArea source = GetGridArea();
    const GridAddress onto(after + 1, 0);
    const PMString from = TBTableUtils::GridAreaText(source);
    const PMString to = TBTableUtils::GridAddressText(onto);
    // Both corners of the target are tested. A source of 2 rows and 3 columns copied after row 5
    // needs (6,0) and (7,2) to exist.
    if (!destination->IsValidGridAddress(onto) ||
        !destination->IsValidGridAddress(GridAddress(onto.Row() + source.GetRowCount() - 1, source.Right() - 1))) {
        // Leaves no pending global error behind, so the exception alone reports the failure.
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        throw TBError(kTBCopyCellFailedErr, from, to, PMString("Can't copy row", PMString::kDontTranslateDuringCall));
    }
    InterfacePtr<ICommand> copy(
        CellContentUtils::CreateCopyCellsCmd(::GetUIDRef(fTable.get()), source, ::GetUIDRef(destination), onto));
    if (!copy) throw TBError(__FILE__, __LINE__);
    if (const ErrorCode copied = CmdUtils::ProcessCommand(copy); copied != kSuccess)
        throw TBError(kTBCopyCellFailedErr, from, to, TBTableUtils::TakeHostErrorText(copied));
}

// Copies within the same table. The offset counts from fRow to the first target row, and the
// target is not tested beforehand, so a refusal by the command is what becomes the error.
void TBHostTableRow::CopyRowViaCommand(int32 offset) const
{
    if (!fTable) throw TBError(__FILE__, __LINE__);
    const GridArea source = GetGridArea();
    const GridAddress onto(fRow + offset, 0);
    InterfacePtr<ICommand> copy(
        CellContentUtils::CreateCopyCellsCmd(::GetUIDRef(fTable.get()), source, ::GetUIDRef(fTable.get()), onto));
    if (!copy) throw TBError(__FILE__, __LINE__);
    if (const ErrorCode copied = CmdUtils::ProcessCommand(copy); copied != kSuccess)
        throw TBError(kTBCopyCellFailedErr, TBTableUtils::GridAreaText(source), TBTableUtils::GridAddressText(onto),
                      TBTableUtils::TakeHostErrorText(copied));
}

// Unlike InsertCopyOfRow this adds no rows, so the ones at `destination` must be there already.
// With fRow 3 and destination 7 the offset passed on is 4.
std::unique_ptr<TBHostTableRow> TBHostTableRow::CreateCopyOfRow(int32 destination) const
{
    TBTableModelObserverEnabler observerOff(kFalse);
    CopyRowViaCommand(destination - fRow);
    auto copy = std::make_unique<TBHostTableRow>(*this);
    copy->fRow = destination;
    return copy;
}

// Carries height, minimum height and keep-with-next from each row to the one `offset` rows away.
// Cell content and cell attributes are left to the other copy methods.
void TBHostTableRow::CopyAllRowAttributes(int32 offset) const
{
    InterfacePtr<ITableRowHeights> heights(fTable, IID_ITABLEROWHEIGHTS);
    if (!fTable || !heights) throw TBError(__FILE__, __LINE__);
    const UIDRef table = ::GetUIDRef(fTable.get());
    for (int32 i = 0; i < GetNumberOfRows(); ++i) {
        const int32 from = fRow + i;
        const int32 onto = from + offset;
        // The list is built in full before the first command runs, so all three source values are
        // read first. The commands are then processed in the listed order.
        for (ICommand* made : {TableCommandUtils::CreateResizeRowsCmd(table, onto, 1, heights->GetRowHeight(from)),
                               TableCommandUtils::CreateSetRowMinimumHeightCmd(table, onto, 1,
                                                                               heights->GetRowMinimumHeight(from)),
                               TableCommandUtils::CreateSetRowKeepWithNextCmd(table, onto, 1,
                                                                              heights->GetKeepWithNext(from))}) {
            // Takes over the pointer from the list, so the command is released at the end of each
            // pass, also when an exception leaves the loop.
            InterfacePtr<ICommand> command(made);
            if (!command) throw TBError(__FILE__, __LINE__);
            if (const ErrorCode result = CmdUtils::ProcessCommand(command); result != kSuccess)
                throw TBError(kTBRowAttributesFailedErr, TBErrorNumberParameter(onto),
                              TBTableUtils::TakeHostErrorText(result));
        }
    }
}

// Makes the attributes of the cells `offset` rows away equal to those of the source cells. Spans
// are not changed here; the target area is sized after the source cell, so the target rows should
// have the same merges, which MergeCells can give them.
void TBHostTableRow::CopyAllCellAttributes(int32 offset) const
{
    InterfacePtr<ITableCellAttributes> attributes(fTable, IID_ITABLECELLATTRIBUTES);
    InterfacePtr<ITableSpans> spans(fTable, IID_ITABLESPANS);
    if (!fTable || !attributes || !spans) throw TBError(__FILE__, __LINE__);
    const UIDRef table = ::GetUIDRef(fTable.get());
    // Serves both passes below: an empty value clears the attribute and any other value sets it.
    // The caller passes the error code so that the two failures can be told apart.
    const auto apply = [&](const GridArea& area, int32 attribute, const PMString& value, ErrorCode failure) {
        InterfacePtr<ICommand> command(TableCommandUtils::CreateApplyCellAttributeCmd(table, area, attribute, value));
        if (!command) throw TBError(__FILE__, __LINE__);
        if (const ErrorCode result = CmdUtils::ProcessCommand(command); result != kSuccess)
            throw TBError(failure, TBTableUtils::GridAreaText(area), TBTableUtils::TakeHostErrorText(result));
    };
    for (const GridAddress& cell : AnchorsIn(fTable.get(), GetGridArea())) {
        const GridAddress onto(cell.Row() + offset, cell.Col());
        if (!fTable->IsValidGridAddress(onto)) throw TBError(kTBCellTextNotFoundErr, TBErrorNumberParameter(onto.Row()),
                                                             TBErrorNumberParameter(onto.Col()));
        // The source span is moved to the target. A cell at (2,1) spanning 1 row and 2 columns,
        // with offset 3, gives the area (5, 1, 6, 3).
        const GridArea span = spans->GetCellArea(cell);
        const GridArea area(onto.Row(), onto.Col(), onto.Row() + span.GetRowCount(), onto.Col() + span.GetColCount());
        const GridID from = fTable->GetGridID(cell);
        const GridID to = fTable->GetGridID(onto);
        // What the target had of its own goes first: the source's attributes alone remain.
        for (int32 n = 0; n < ITableCellAttributes::kAttributeCount; ++n) {
            const auto attribute = ITableCellAttributes::NthAttribute(n);
            // Only attributes set on the target and empty on the source are cleared. One that is
            // set on both sides is left to the next loop, which overwrites it if the values
            // differ.
            if (!attributes->Get(to, attribute).IsEmpty() && attributes->Get(from, attribute).IsEmpty())
                apply(area, attribute, PMString(), kTBClearCellAttributesErr);
        }
        for (int32 n = 0; n < ITableCellAttributes::kAttributeCount; ++n) {
            const auto attribute = ITableCellAttributes::NthAttribute(n);
            const PMString value = attributes->Get(from, attribute);
            // Equal values are skipped, so cells that already match cost no commands.
            if (!value.IsEmpty() && value != attributes->Get(to, attribute))
                apply(area, attribute, value, kTBApplyCellAttributesErr);
        }
    }
}

// Inserts each source cell's text at the start of the cell `offset` rows away. Text already in the
// target is not removed and ends up after the inserted text.
void TBHostTableRow::CopyAllCellText(int32 offset) const
{
    InterfacePtr<ITextModel> story(QueryTextModel());
    InterfacePtr<ITextModelCmds> commands(story, IID_ITEXTMODELCMDS);
    if (!story || !commands) throw TBError(__FILE__, __LINE__);
    // The text goes as it is, option characters included.
    TBTableAttrTextCommandPreProcess::Suspend optionsAsThey;
    for (const GridAddress& cell : AnchorsIn(fTable.get(), GetGridArea())) {
        int32 start = 0, length = 0;
        // A cell's length includes one closing character, so an empty cell has length 1 and offers
        // nothing to copy. The same character is left out below by taking length - 1.
        if (!TBTableUtils::GetCellTextModelStartAndLength(fTable.get(), cell, start, length) || length <= 1) continue;
        const GridAddress onto(cell.Row() + offset, cell.Col());
        int32 target = 0, targetLength = 0;
        // Looked up for each cell, as the earlier insertions into the same story have moved the
        // positions behind them.
        if (!TBTableUtils::GetCellTextModelStartAndLength(fTable.get(), onto, target, targetLength))
            throw TBError(kTBCellTextNotFoundErr, TBErrorNumberParameter(onto.Row()),
                          TBErrorNumberParameter(onto.Col()));
        const auto text = boost::make_shared<WideString>(story->GetText(start, length - 1));
        InterfacePtr<ICommand> insert(commands->InsertCmd(target, text));
        if (!insert) throw TBError(__FILE__, __LINE__);
        Utils<ITBCommands> own;
        PMString why;
        // Goes through ITBCommands because it also hands back the reason as text. If that helper
        // is absent, the error is raised with an empty reason.
        if (!own || own->ProcessCommand(insert, kFalse, &why) != kSuccess) {
            ErrorUtils::PMSetGlobalErrorCode(kSuccess);
            throw TBError(kTBTextPasteErr, TBErrorNumberParameter(target), why);
        }
    }
}

// Compares the first row of both objects, address by address over this row's columns, and stops at
// the first difference. Further rows of a multi-row object play no part.
bool16 TBHostTableRow::CompareAllCellAttributes(const TBHostTableRow& other) const
{
    InterfacePtr<ITableCellAttributes> mine(fTable, IID_ITABLECELLATTRIBUTES);
    InterfacePtr<ITableCellAttributes> theirs(other.fTable, IID_ITABLECELLATTRIBUTES);
    // With both interfaces missing the rows count as equal; with just one missing they count as
    // different.
    if (!mine || !theirs) return mine.get() == theirs.get() ? kTrue : kFalse;
    for (int32 column = 0; fTable->IsValidGridAddress(GridAddress(fRow, column)); ++column) {
        // A column that this row has and the other lacks is a difference. The loop ends with this
        // row's own columns.
        if (!other.fTable->IsValidGridAddress(GridAddress(other.fRow, column))) return kFalse;
        const GridID a = fTable->GetGridID(GridAddress(fRow, column));
        const GridID b = other.fTable->GetGridID(GridAddress(other.fRow, column));
        for (int32 n = 0; n < ITableCellAttributes::kAttributeCount; ++n) {
            const auto attribute = ITableCellAttributes::NthAttribute(n);
            if (mine->Get(a, attribute) != theirs->Get(b, attribute)) return kFalse;
        }
    }
    return kTrue;
}

// Length including the closing character, so an empty cell gives 1. A result of 0 means there is
// no text to ask for: the address is invalid, the cell is covered by a merge, or no text range was
// found.
int32 TBHostTableRow::GetCellTextLength(int32 row, int32 column) const
{
    InterfacePtr<ITableSpans> spans(fTable, IID_ITABLESPANS);
    const GridAddress cell(row, column);
    if (!fTable || !spans || !fTable->IsValidGridAddress(cell) || spans->GetCellArea(cell).GetTopLeft() != cell)
        return 0;
    int32 start = 0, length = 0;
    return TBTableUtils::GetCellTextModelStartAndLength(fTable.get(), cell, start, length) ? length : 0;
}

namespace {

// Declared ahead because the two functions call each other: text can hold anchored items, and an
// item can be a text frame with a story of its own.
void AppendStoryRange(WideString& out, ITextModel* story, int32 start, int32 length);

// One anchored item and what is inside it: a text frame's story, a picture's file.
void AppendItem(WideString& out, IDataBase* db, UID item)
{
    out.Append(WideString("<Child:"));
    InterfacePtr<IMultiColumnTextFrame> frame(db, item, IID_IMULTICOLUMNTEXTFRAME);
    // An item that is no text frame yields the null reference and so no story, which sends it on
    // to the picture branch.
    InterfacePtr<ITextModel> story(frame ? frame->GetTextModelRef() : UIDRef::gNull, IID_ITEXTMODEL);
    InterfacePtr<IGraphicFrameData> graphic(db, item, IID_IGRAPHICFRAMEDATA);
    if (story) {
        AppendStoryRange(out, story, 0, story->TotalLength());
    } else if (graphic && !graphic->IsTextFrame()) {
        PMString path;
        Utils<ITBGraphicUtils> graphics;
        // The path stays empty for a frame without content. Such a frame is written as
        // <Child:<Image:>>, so it still differs from having no frame at all.
        if (graphics && graphic->HasContent()) graphics->GetGraphicPath(UIDRef(db, item), path);
        out.Append(WideString("<Image:"));
        out.Append(WideString(path));
        out.Append(WideString(">"));
    }
    InterfacePtr<IHierarchy> hierarchy(db, item, IID_IHIERARCHY);
    // Groups and nested frames are followed to any depth, each child inside its parent's brackets,
    // so the nesting counts in a comparison too.
    for (int32 i = 0; hierarchy && i < hierarchy->GetChildCount(); ++i) AppendItem(out, db, hierarchy->GetChildUID(i));
    out.Append(WideString(">"));
}

// Writes a range as text with its anchored items spelled out in place. The outcome serves to
// compare cells, since two different pictures could otherwise look the same in the plain text.
void AppendStoryRange(WideString& out, ITextModel* story, int32 start, int32 length)
{
    InterfacePtr<IItemStrand> items(static_cast<IItemStrand*>(story->QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND)));
    if (!items) return;
    OwnedItemDataList owned;
    items->CollectOwnedItems(start, length, &owned);
    IDataBase* db = story->GetUIDRef().GetDataBase();
    out.Append(WideString("<text:"));
    int32 at = start;
    // Relies on the items coming in rising position. For start 10, length 6 and an item at 12, the
    // text at 10 to 11 is written, then the item, and after the loop the 3 characters from 13 to
    // 15.
    for (const OwnedItemData& item : owned) {
        if (item.fAt > at) out.Append(story->GetText(at, item.fAt - at));
        // The item itself takes up one character in the story, which is stepped over because its
        // content is written instead.
        at = item.fAt + 1;
        // A table's cells are text of its own threads, compared where they stand.
        if (InterfacePtr<ITableFrame>(db, item.fUID, IID_ITABLEFRAME)) continue;
        InterfacePtr<IHierarchy> anchored(db, item.fUID, IID_IHIERARCHY);
        for (int32 i = 0; anchored && i < anchored->GetChildCount(); ++i) AppendItem(out, db, anchored->GetChildUID(i));
    }
    if (start + length > at) out.Append(story->GetText(at, start + length - at));
    out.Append(WideString(">"));
}

}  // namespace

// Returns null if the cell has no text range, which is not the same as an empty cell. With
// `extended` set, anchored items are written out by AppendStoryRange; otherwise the caller gets
// the plain text.
std::unique_ptr<WideString> TBHostTableRow::GetCellText(int32 row, int32 column, int16 extended) const
{
    InterfacePtr<ITextModel> story(QueryTextModel());
    const int32 length = GetCellTextLength(row, column);
    if (!story || length <= 0) return nullptr;
    int32 start = 0, ignored = 0;
    // Needed for the start alone. GetCellTextLength has just found the same range, so the lookup's
    // result is not tested again.
    TBTableUtils::GetCellTextModelStartAndLength(fTable.get(), GridAddress(row, column), start, ignored);
    auto text = std::make_unique<WideString>();
    if (!extended) {
        PMString plain;
        TBTextUtils::GetTextContent(story, start, length, 0, plain);
        *text = WideString(plain);
        return text;
    }
    AppendStoryRange(*text, story, start, length);
    return text;
}

// Compares the cell in the first row of each object. Cells without a text range, such as those
// covered by a merge, never count as equal, not even to each other, because GetCellText returns
// null for them.
bool16 TBHostTableRow::CompareCellText(const TBHostTableRow& other, int32 column) const
{
    // A cheap test that spares building both texts. Equal lengths prove little, as an anchored
    // item counts as one character whatever it holds.
    if (GetCellTextLength(fRow, column) != other.GetCellTextLength(other.fRow, column)) return kFalse;
    const auto mine = GetCellText(fRow, column, kTrue);
    const auto theirs = other.GetCellText(other.fRow, column, kTrue);
    return mine && theirs && *mine == *theirs ? kTrue : kFalse;
}

// The same comparison for two columns of one row, where `row` is a table row and not relative to
// fRow.
bool16 TBHostTableRow::CompareCellText(int32 row, int32 columnA, int32 columnB) const
{
    if (GetCellTextLength(row, columnA) != GetCellTextLength(row, columnB)) return kFalse;
    const auto a = GetCellText(row, columnA, kTrue);
    const auto b = GetCellText(row, columnB, kTrue);
    return a && b && *a == *b ? kTrue : kFalse;
}

// Lays out the table down to the last row of this object: fRow 4 with 3 rows recomposes through
// row 6.
void TBHostTableRow::Recompose() const
{
    InterfacePtr<ITableLayout> layout(fTable, IID_ITABLELAYOUT);
    if (!layout) throw TBError(__FILE__, __LINE__);
    if (layout->RecomposeThruModelRow(fRow + GetNumberOfRows() - 1) != kSuccess) throw TBError(__FILE__, __LINE__);
}

// Looks for content beyond plain text in two places: a page item that fills the cell, and items
// anchored in the cell's text, tables included. A missing story or strand throws, so that it is
// not mistaken for a plain row.
bool16 TBHostTableRow::ContainsOwnedObjectsOrGraphicCellWithThrow() const
{
    InterfacePtr<ITextModel> story(QueryTextModel());
    if (!story) throw TBError(__FILE__, __LINE__);
    InterfacePtr<IItemStrand> items(static_cast<IItemStrand*>(story->QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND)));
    if (!items) throw TBError(__FILE__, __LINE__);
    for (const GridAddress& cell : AnchorsIn(fTable.get(), GetGridArea())) {
        if (CellContentUtils::GetPageItem(fTable.get(), cell) != UIDRef::gNull) return kTrue;
        int32 start = 0, length = 0;
        if (!TBTableUtils::GetCellTextModelStartAndLength(fTable.get(), cell, start, length)) continue;
        OwnedItemDataList owned;
        items->CollectOwnedItems(start, length, &owned);
        if (!owned.empty()) return kTrue;
    }
    return kFalse;
}

// Reports failure by its return value, not by an exception, and then resets the global error code.
// After success the object keeps its old row and count, so it no longer describes the deleted rows
// and should be dropped.
ErrorCode TBHostTableRow::Delete()
{
    if (!fTable) return kFailure;
    InterfacePtr<ICommand> remove(
        TableCommandUtils::CreateDeleteRowsCmd(::GetUIDRef(fTable.get()), fRow, GetNumberOfRows()));
    if (!remove) return kFailure;
    const ErrorCode result = CmdUtils::ProcessCommand(remove);
    if (result != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return result;
}

// Joins neighbouring cells of the first row whose options ask for it and whose contents match. All
// areas are planned before the first merge, so the contents are compared while every cell is still
// as it was.
void TBHostTableRow::ApplyMergeHorizAttribute()
{
    Utils<ITBTableAttributeUtils> attributes;
    InterfacePtr<ITableSpans> spans(fTable, IID_ITABLESPANS);
    if (!fTable || !attributes || !spans || fRow < 0 || fRow >= fTable->GetTotalRows().count) return;
    const int32 columns = fTable->GetTotalCols().count;
    std::vector<GridArea> planned;
    for (int32 col = 0; col < columns;) {
        const GridAddress first(fRow, col);
        const GridArea own = spans->GetCellArea(first);
        TBTableCellOptions::eMergeOption option = attributes->GetHorizMergeOption(fTable.get(), first);
        if (own.GetTopLeft() != first || !AsksToMerge(option)) {
            // Steps over cells that start no run, including those covered from above. The maximum
            // guarantees progress by at least one column.
            col = std::max(col + 1, own.Right());
            continue;
        }
        GridArea area = own;
        GridAddress previous = first;
        // Each cell is compared with its direct neighbour, under that neighbour's option. For
        // contents A, A, A, B the run grows to columns 0 to 2, stops at B, and the outer loop
        // continues from column 3.
        for (int32 next = own.Right(); next < columns;) {
            const GridAddress cell(fRow, next);
            const GridArea nextArea = spans->GetCellArea(cell);
            const TBTableCellOptions::eMergeOption nextOption = attributes->GetHorizMergeOption(fTable.get(), cell);
            // Equal row counts keep the union a rectangle. A cell that does not ask to merge ends
            // the run even if its content matches.
            if (nextArea.GetTopLeft() != cell || nextArea.GetRowCount() != own.GetRowCount() || !AsksToMerge(nextOption) ||
                !TBTableUtils::CheckContentMatchForMerge(fTable.get(), previous, cell, option))
                break;
            area = GridArea(area.Top(), area.Left(), area.Bottom(), nextArea.Right());
            next = nextArea.Right();
            previous = cell;
            option = nextOption;
        }
        planned.push_back(area);
        col = area.Right();
    }
    // Runs of a single cell were planned too and are dropped here. The planned areas do not
    // overlap, so one merge leaves the addresses of the next valid.
    for (const GridArea& area : planned)
        if (area.GetColCount() >= 2) MergeCellsForMergeCellAttrib(area);
}

void TBHostTableRow::MergeCellsForMergeCellAttrib(const GridArea& area)
{
    InterfacePtr<ITableSpans> spans(fTable, IID_ITABLESPANS);
    // Tested before the contents are prepared, so an area that cannot be merged is left untouched
    // and without an error. MergeCells treats the same answer as a failure.
    if (!spans || !spans->CanMerge(area)) return;
    // The merged cell shows the first cell's content only.
    TBTableUtils::PrepareAreaForMerge(fTable.get(), area);
    InterfacePtr<ICommand> merge(TableCommandUtils::CreateMergeCellsCmd(::GetUIDRef(fTable.get()), area));
    if (!merge) throw TBError(__FILE__, __LINE__);
    if (const ErrorCode merged = CmdUtils::ProcessCommand(merge); merged != kSuccess)
        throw TBError(kTBVerticalMergeFailedErr, TBTableUtils::GridAreaText(area), TBTableUtils::TakeHostErrorText(merged));
    // A picture fitted to its cell is fitted again to the merged one, once the row is laid out.
    Utils<ITBTableUtils> tables;
    if (tables && tables->ContainsGraphicCell(fTable.get(), area.GetTopLeft())) {
        Recompose();
        tables->ReapplyPictureOptionsToGraphicCell(fTable.get(), area.GetTopLeft());
    }
}

// Splits merged cells whose option is eIfContentMatches and puts the first cell's text into the
// others again. Cells with eMergeIfPopulatedContentMatches stay merged. Failures end the work
// quietly, leaving whatever was done up to then.
void TBHostTableRow::___UnapplyMergeHorizAttribute()
{
    InterfacePtr<ITextModel> story(QueryTextModel());
    InterfacePtr<ITextModelCmds> edits(story, IID_ITEXTMODELCMDS);
    InterfacePtr<ITableSpans> spans(fTable, IID_ITABLESPANS);
    Utils<ITBTableAttributeUtils> attributes;
    Utils<ITBCommands> commands;
    if (!story || !edits || !spans || !attributes || !commands) return;
    const UIDRef table = ::GetUIDRef(fTable.get());
    // The anchors are listed before any split, so cells that a split uncovers are not visited as
    // candidates themselves.
    for (const GridAddress& cell : AnchorsIn(fTable.get(), GetGridArea())) {
        if (attributes->GetHorizMergeOption(fTable.get(), cell) != TBTableCellOptions::eIfContentMatches) continue;
        const GridArea area = spans->GetCellArea(cell);
        if (area.GetRowCount() * area.GetColCount() < 2) continue;
        int32 start = 0, length = 0;
        // Read while the cells are still merged and used after the split, which relies on the
        // split leaving the first cell's text where it was.
        if (!TBTableUtils::GetCellTextModelStartAndLength(fTable.get(), cell, start, length)) return;
        InterfacePtr<ICommand> split(TableCommandUtils::CreateUnmergeCellsCmd(table, cell));
        if (!split || CmdUtils::ProcessCommand(split) != kSuccess) {
            ErrorUtils::PMSetGlobalErrorCode(kSuccess);
            return;
        }
        // Taken once as a copy, without the closing character, so the insertions that follow
        // cannot affect what is inserted.
        const WideString text = story->GetText(start, std::max(0, length - 1));
        // Every other cell of the area gets the first one's text again.
        for (const GridAddress& other : fTable->GetCellsInArea(area)) {
            if (other == cell) continue;
            int32 at = 0, otherLength = 0;
            // Located inside the loop because each insertion moves the text behind it. A failure
            // ends this area only, and the next merged cell is still handled.
            if (!TBTableUtils::GetCellTextModelStartAndLength(fTable.get(), other, at, otherLength)) break;
            InterfacePtr<ICommand> insert(edits->InsertCmd(at, boost::make_shared<WideString>(text)));
            if (!insert) break;
            if (commands->ProcessCommand(insert) != kSuccess) {
                ErrorUtils::PMSetGlobalErrorCode(kSuccess);
                break;
            }
        }
    }
}

// The last column of the top row: for the area (2, 0, 5, 4) this is (2,3). The address may be
// invalid or covered by a merge, so callers have to test it.
GridAddress TBHostTableRow::MergeMarkerCell() const
{
    const GridArea area = GetGridArea();
    return GridAddress(area.Top(), area.Right() - 1);
}

// Returns the cell's text without its closing character and sets `start` to its story position. An
// index into the text plus `start` gives the place in the story, which DeleteMergeCommand builds
// on.
WideString TBHostTableRow::MarkerCellText(const GridAddress& cell, int32& start) const
{
    int32 length = 0;
    if (!TBTableUtils::GetCellTextModelStartAndLength(fTable.get(), cell, start, length))
        throw TBError(kTBCellTextNotFoundErr, TBErrorNumberParameter(cell.Row()), TBErrorNumberParameter(cell.Col()));
    InterfacePtr<ITextModel> story(QueryTextModel());
    if (!story) throw TBError(__FILE__, __LINE__);
    return story->GetText(start, std::max(0, length - 1));
}

// Reads two numbers from the first marker in the marker cell. No marker, a covered cell or a
// graphic cell gives kFalse; a marker that is begun but malformed throws. The outputs mean
// something only when kTrue is returned.
bool16 TBHostTableRow::GetPostPopulationMergeRange(int32& first, int32& second) const
{
    InterfacePtr<ITextModel> story(QueryTextModel());
    InterfacePtr<ITableSpans> spans(fTable, IID_ITABLESPANS);
    if (!story || !spans) throw TBError(__FILE__, __LINE__);
    const GridAddress cell = MergeMarkerCell();
    if (!fTable->IsValidGridAddress(cell) || spans->GetCellArea(cell).GetTopLeft() != cell ||
        CellContentUtils::IsGraphicCell(fTable.get(), cell))
        return kFalse;
    int32 start = 0;
    const PMString text(MarkerCellText(cell, start));
    if (text.IsEmpty()) return kFalse;
    const int32 at = text.IndexOfString(kMarkerStart);
    if (at < 0) return kFalse;
    const int32 end = text.IndexOfString(kMarkerEnd, at + kMarkerStart.CharCount());
    if (end < 0) throw TBError(kTBMergeMarkerErr, text);
    const PMString marker = text.Substring(at, end + kMarkerEnd.CharCount() - at);
    // For "Sum{{MERGE1,3}}" the marker starts at 3 and the end sign stands at 13. That gives a
    // marker of 12 characters and an inner part of 3 characters from index 10, "1,3", hence first
    // 1 and second 3.
    const PMString inner = text.Substring(at + kMarkerStart.CharCount(), end - at - kMarkerStart.CharCount());
    const int32 comma = inner.IndexOfWChar(',');
    // Below 1 covers both a missing comma and a comma with nothing in front of it.
    if (inner.IsEmpty() || comma < 1) throw TBError(kTBMergeMarkerErr, marker);
    bool failed = false;
    first = inner.Substring(0, comma).GetAsNumber(&failed);
    if (failed) throw TBError(kTBMergeMarkerErr, marker);
    second = inner.Substring(comma + 1).GetAsNumber(&failed);
    // Both numbers must lie between 0 and 1000. Their order is not tested, so `first` may be
    // larger than `second`.
    if (failed || first < 0 || first > 1000 || second < 0 || second > 1000) throw TBError(kTBMergeMarkerErr, marker);
    return kTrue;
}

// Removes every complete marker from the marker cell, whereas GetPostPopulationMergeRange reads
// just the first. The numbers therefore have to be read before this is called.
void TBHostTableRow::DeleteMergeCommand()
{
    InterfacePtr<ITextModel> story(QueryTextModel());
    const GridAddress cell = MergeMarkerCell();
    if (!story || !fTable->IsValidGridAddress(cell)) throw TBError(__FILE__, __LINE__);
    int32 start = 0;
    const PMString text(MarkerCellText(cell, start));
    std::vector<std::pair<int32, int32>> markers;
    for (int32 from = 0;;) {
        const int32 at = text.IndexOfString(kMarkerStart, from);
        if (at < 0) break;
        const int32 end = text.IndexOfString(kMarkerEnd, at + kMarkerStart.CharCount());
        // A marker without an end is left in the text and ends the search.
        if (end < 0) break;
        // Stored as position and length: "{{MERGE1,2}}x{{MERGE3,4}}" gives (0,12) and (13,12).
        // Were the first deleted first, the second would have moved to 1.
        markers.emplace_back(at, end + kMarkerEnd.CharCount() - at);
        from = end + kMarkerEnd.CharCount();
    }
    // From the last, so that the earlier positions stay where they were.
    for (auto marker = markers.rbegin(); marker != markers.rend(); ++marker)
        TBTextUtils::DeleteText(story.get(), start + marker->first, marker->second);
}

// This and the next three getters read the options of the first row only, and answer with a
// default if the table or the helper is missing. Here the default is an empty name.
PMString TBHostTableRow::GetGroupName() const
{
    Utils<ITBTableAttributeUtils> attributes;
    return attributes && fTable ? attributes->GetGroupName(fTable.get(), fRow) : PMString();
}

TBTableRowOptions::eRowType TBHostTableRow::GetRowType() const
{
    Utils<ITBTableAttributeUtils> attributes;
    return attributes && fTable ? attributes->GetRowType(fTable.get(), fRow) : TBTableRowOptions::kRowTypeBody;
}

// The default is kPopulateWithRecord, so an object without a table answers yes to IsRecordRow and
// no to IsGroupRow.
TBTableRowOptions::ePopulateWith TBHostTableRow::GetPopulateWith() const
{
    Utils<ITBTableAttributeUtils> attributes;
    return attributes && fTable ? attributes->GetPopulateWith(fTable.get(), fRow) : TBTableRowOptions::kPopulateWithRecord;
}

bool16 TBHostTableRow::GetAllowSingleInstancesAttrib() const
{
    Utils<ITBTableAttributeUtils> attributes;
    return attributes && fTable ? attributes->GetAllowSingleInstances(fTable.get(), fRow) : kTrue;
}

bool16 TBHostTableRow::IsGroupRow() const
{
    return GetPopulateWith() == TBTableRowOptions::kPopulateWithGroup;
}

// For callers that have just a table and a row number. No row count is worked out for the
// temporary object.
bool16 TBHostTableRow::IsGroupRow(ITableModel* table, int32 row)
{
    return TBHostTableRow(table, row).IsGroupRow();
}

// Relational records count as records here; rows populated with a group do not.
bool16 TBHostTableRow::IsRecordRow() const
{
    const TBTableRowOptions::ePopulateWith with = GetPopulateWith();
    return with == TBTableRowOptions::kPopulateWithRecord || with == TBTableRowOptions::kPopulateWithRelationalRecord;
}

// True if no cell holds a picture or any character other than table attribute characters, so a row
// with nothing but option characters still counts as empty.
bool16 TBHostTableRow::IsEmptyRow() const
{
    InterfacePtr<ITextModel> story(QueryTextModel());
    Utils<ITBTableAttributeUtils> attributes;
    if (!story || !attributes) throw TBError(__FILE__, __LINE__);
    for (const GridAddress& cell : AnchorsIn(fTable.get(), GetGridArea())) {
        if (CellContentUtils::IsGraphicCell(fTable.get(), cell)) return kFalse;
        int32 start = 0, length = 0;
        if (!TBTableUtils::GetCellTextModelStartAndLength(fTable.get(), cell, start, length) || length <= 1) continue;
        // Starts in front of the closing character. With start 50 and length 4 the positions 52,
        // 51 and 50 are tested, and the one at 53 is left out.
        for (int32 at = start + length - 2; at >= start; --at)
            if (!attributes->IsTableAttributeChar(story, at)) return kFalse;
    }
    return kTrue;
}

// Stops at the first cell with a field. Text is searched for specifiers, while a graphic cell is
// judged by the tag on its page item.
bool16 TBHostTableRow::RowContainsFieldSpecifiers() const
{
    InterfacePtr<ITextModel> story(QueryTextModel());
    Utils<ITBTextUtils> text;
    if (!story || !text) throw TBError(__FILE__, __LINE__);
    for (const GridAddress& cell : AnchorsIn(fTable.get(), GetGridArea())) {
        if (CellContentUtils::IsGraphicCell(fTable.get(), cell)) {
            const UIDRef frame = CellContentUtils::GetPageItem(fTable.get(), cell);
            InterfacePtr<ITBPageItemData> tag(frame, IID_ITBPAGEITEMDATA);
            // A graphic cell has to have a frame that carries the tag interface. If it has not,
            // that is an error and not a cell without fields.
            if (!frame.GetDataBase() || !tag) throw TBError(__FILE__, __LINE__);
            if (tag->GetType() != 0) return kTrue;
            continue;
        }
        int32 start = 0, length = 0;
        if (TBTableUtils::GetCellTextModelStartAndLength(fTable.get(), cell, start, length) &&
            text->ContainsFieldSpecifier(story, start, length, 1))
            return kTrue;
    }
    return kFalse;
}

// Answers for the cell in the first row. An invalid or covered address, or a cell without a text
// range, gives kFalse, so a no does not prove that there is text.
bool16 TBHostTableRow::ContainsOnlyWhiteSpace(int32 column) const
{
    InterfacePtr<ITableSpans> spans(fTable, IID_ITABLESPANS);
    InterfacePtr<ITextModel> story(QueryTextModel());
    const GridAddress cell(fRow, column);
    if (!spans || !story || !fTable->IsValidGridAddress(cell) || spans->GetCellArea(cell).GetTopLeft() != cell)
        return kFalse;
    int32 start = 0, length = 0;
    if (!TBTableUtils::GetCellTextModelStartAndLength(fTable.get(), cell, start, length)) return kFalse;
    return TBTableUtils::ContainsOnlyWhitespace(story, start, length);
}

// Runs the logic of each cell in turn and stops at the first failure. Cells handled before that
// keep their changes, since nothing is undone here.
bool16 TBHostTableRow::ProcessLogic(ITBProductGroupWrapper* wrapper, PMString* error) const
{
    InterfacePtr<ITextModel> story(QueryTextModel());
    Utils<ITBLogicUtils> logic;
    if (!story || !logic) throw TBError(__FILE__, __LINE__);
    for (const GridAddress& cell : AnchorsIn(fTable.get(), GetGridArea())) {
        // Asked per cell: the logic of the cells before has moved this one's text.
        int32 start = 0, length = 0;
        if (!TBTableUtils::GetCellTextModelStartAndLength(fTable.get(), cell, start, length) || length <= 0) continue;
        PMString userError;
        // Zero means success. The closing character is kept out of the range, and a cell of length
        // 1 is still passed on, with a length of 0.
        if (logic->ProcessLogic(wrapper, story, start, length - 1, wrapper, userError) == 0) continue;
        // A caller that passes `error` gets the message and has to show it itself; otherwise the
        // user sees an alert at once.
        if (error)
            *error = userError;
        else
            CAlert::ErrorAlert(userError);
        return kFalse;
    }
    return kTrue;
}

// Stops at the first cell whose style cannot be applied and passes on the helper's own error code
// and text. Cells before it keep their new style.
void TBHostTableRow::ApplyCellStyleAttribute(ITBProductGroupWrapper* wrapper) const
{
    Utils<ITBTableAttributeUtils> attributes;
    if (!attributes) throw TBError(__FILE__, __LINE__);
    for (const GridAddress& cell : AnchorsIn(fTable.get(), GetGridArea())) {
        PMString error;
        const ErrorCode result = attributes->ReapplyCellStyle(fTable.get(), cell, wrapper, &error, nullptr);
        if (result != kSuccess) throw TBError(result, error, kTrue);
    }
}

// Deletes those rows that the attributes say should collapse and returns how many remain. It
// lowers the cached count although it is const, so later calls on the object work with the smaller
// extent.
int32 TBHostTableRow::CollapseRows() const
{
    InterfacePtr<ITextModel> story(QueryTextModel());
    Utils<ITBTableAttributeUtils> attributes;
    if (!story) return 0;
    if (!fTable || !attributes) return 1;
    const UIDRef table = ::GetUIDRef(fTable.get());
    // The call also fills the cached count, which is lowered and returned below. The local copy
    // keeps the loop's start independent of that.
    const int32 rows = GetNumberOfRows();
    // Goes from the bottom up so that a deletion does not renumber rows still to be asked about.
    // With rows 5 to 7 and only row 6 collapsing, 7 is asked first, 6 is deleted, 5 keeps its
    // number and the result is 2.
    for (int32 row = fRow + rows - 1; row >= fRow; --row) {
        if (!attributes->ShouldCollapseRow(story, fTable.get(), row)) continue;
        InterfacePtr<ICommand> remove(TableCommandUtils::CreateDeleteRowsCmd(table, row, 1));
        if (remove && CmdUtils::ProcessCommand(remove) == kSuccess)
            --fNumberOfRows;
        else
            ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    }
    return fNumberOfRows;
}

// Gives the rows `offset` away the same merges as this row. Each target is first freed from a
// merge that covers it from another anchor, then merged to the size of the source cell.
void TBHostTableRow::MergeCells(int32 offset) const
{
    InterfacePtr<ITableSpans> spans(fTable, IID_ITABLESPANS);
    if (!fTable || !spans) throw TBError(__FILE__, __LINE__);
    const UIDRef table = ::GetUIDRef(fTable.get());
    for (const GridAddress& cell : AnchorsIn(fTable.get(), GetGridArea())) {
        const GridArea own = spans->GetCellArea(cell);
        const GridAddress target(cell.Row() + offset, cell.Col());
        const GridAddress covering = spans->GetCellArea(target).GetTopLeft();
        if (covering != target) {
            // The split is addressed to the anchor, since the target itself is just a covered part
            // of that merge.
            InterfacePtr<ICommand> split(TableCommandUtils::CreateUnmergeCellsCmd(table, covering));
            if (!split) throw TBError(__FILE__, __LINE__);
            if (const ErrorCode result = CmdUtils::ProcessCommand(split); result != kSuccess)
                throw TBError(kTBUnmergeFailedErr, TBTableUtils::GridAddressText(covering),
                              TBTableUtils::TakeHostErrorText(result));
        }
        // Comes after the split on purpose: a single source cell needs no merge, but its target
        // may have needed freeing.
        if (own.GetRowCount() * own.GetColCount() < 2) continue;
        // The source's size placed at the target: a source area of (2, 0, 4, 2) with offset 5
        // gives (7, 0, 9, 2).
        const GridArea area(target.Row(), target.Col(), target.Row() + own.GetRowCount(), target.Col() + own.GetColCount());
        if (!spans->CanMerge(area))
            throw TBError(kTBVerticalMergeFailedErr, TBTableUtils::GridAreaText(area),
                          PMString("CanMergeCells() failed", PMString::kDontTranslateDuringCall));
        InterfacePtr<ICommand> merge(TableCommandUtils::CreateMergeCellsCmd(table, area));
        if (!merge) throw TBError(__FILE__, __LINE__);
        if (const ErrorCode result = CmdUtils::ProcessCommand(merge); result != kSuccess)
            throw TBError(kTBVerticalMergeFailedErr, TBTableUtils::GridAreaText(area), TBTableUtils::TakeHostErrorText(result));
    }
}
