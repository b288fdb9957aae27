// The commands that change a table's structure. Each works on the one table of its item
// list. Merging and unmerging, resizing columns and rows, cell attributes, inserting rows and
// columns, splitting cells, deleting rows, deleting the table and turning it into text.

#include "tables/ITableCellAttributes.h"
#include "objectmodel/IStringListData.h"
#include "tables/ITableCellContent.h"
#include "tables/ITableModel.h"
#include "tables/ITableColumnWidths.h"
#include "tables/ITableRowHeights.h"
#include "tables/ITableTextContainer.h"
#include "tables/ITableSpans.h"
#include "tables/ITableStyles.h"
#include "tables/ITableLayout.h"
#include "tables/TableCommandUtils.h"

#include "commands/CmdUtils.h"
#include "commands/Command.h"
#include "commands/ErrorUtils.h"
#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/IIntListData.h"
#include "objectmodel/IRealNumberData.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/ITwoIntData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISubject.h"
#include "session/SessionIDs.h"
#include "text/IOwnedItem.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"
#include "text/TextIDs.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace {

class TableCommand : public Command {
public:
    explicit TableCommand(IPMUnknown* boss) : Command(boss) {}

protected:
    // The table of the item list, or null when the list holds anything but one table.
    InterfacePtr<ITableModel> QueryTable() const
    {
        const UIDList& items = GetItemListReference();
        if (items.Length() != 1) return InterfacePtr<ITableModel>();
        return InterfacePtr<ITableModel>(items.GetRef(0), IID_ITABLEMODEL);
    }

    // The first new row or column of an insert before (0) or after (1) the reference one.
    int32 FirstNew(int32 reference) const
    {
        InterfacePtr<IIntData> position(this, IID_IINTDATA);
        return position && position->Get() == Tables::eAfter ? reference + 1 : reference;
    }

    // Tells the table's observers of the command by its class: before it changes the table
    // (the command not done yet) and after (done).
    void TellTable(const InterfacePtr<ITableModel>& table, ClassID command)
    {
        InterfacePtr<ISubject> subject(table, IID_ISUBJECT);
        if (subject) subject->Change(MessageID(command.Get()), IID_ITABLEMODEL, this);
    }

    // After a command that gave the table new cells: the story's observers hear of its text,
    // the table's of the command.
    void TellStoryAndTable(const UIDRef& story, ClassID command)
    {
        InterfacePtr<ISubject> subject(story, IID_ISUBJECT);
        if (subject) subject->ModelChange(kTextChangedMessage, IID_ITEXTMODEL, this);
        TellTable(QueryTable(), command);
    }

    // An empty thread of the table's story for each new cell of `cells`.
    static bool AddThreads(const InterfacePtr<ITableModel>& table, const InterfacePtr<ITextModel>& story,
                           const GridArea& cells)
    {
        const UID tableUID = ::GetUID(table.get());
        for (const GridAddress& added : table->GetCellsInArea(cells))
            if (!story->AddOwnedThread(tableUID, table->GetGridID(added))) return false;
        return true;
    }
};

// IIntListData: top, left, bottom, right of the area to merge.
class MergeCellsCmd : public TableCommand {
public:
    explicit MergeCellsCmd(IPMUnknown* boss) : TableCommand(boss) {}

protected:
    PMString CreateName() override { return PMString("Merge Cells", PMString::kDontTranslateDuringCall); }

    void Do() override
    {
        InterfacePtr<ITableModel> table = QueryTable();
        InterfacePtr<ITableSpans> spans(table, IID_ITABLESPANS);
        InterfacePtr<IIntListData> data(this, IID_IINTLISTDATA);
        if (!spans || !data || data->Get().Length() != 4) return Fail();
        const K2Vector<int32>& edges = data->Get();
        const GridArea area(edges[0], edges[1], edges[2], edges[3]);
        if (!spans->CanMerge(area)) return Fail();
        spans->Merge(area);
    }

    void DoNotify() override
    {
        InterfacePtr<ISubject> subject(QueryTable(), IID_ISUBJECT);
        if (subject) subject->Change(kCellsMergedMessage, IID_ITABLEMODEL, this);
    }
};

// IRealNumberData: the new width; ITwoIntData: the first column and how many.
class ResizeColumnCmd : public TableCommand {
public:
    explicit ResizeColumnCmd(IPMUnknown* boss) : TableCommand(boss) {}

protected:
    PMString CreateName() override { return PMString("Resize Columns", PMString::kDontTranslateDuringCall); }

    void Do() override
    {
        InterfacePtr<ITableColumnWidths> widths(QueryTable(), IID_ITABLECOLUMNWIDTHS);
        InterfacePtr<IRealNumberData> width(this, IID_IREALNUMBERDATA);
        InterfacePtr<ITwoIntData> columns(this, IID_ITWOINTDATA);
        if (!widths || !width || !columns) return Fail();
        if (!widths->CanResize(columns->GetFirst(), columns->GetSecond(), width->Get())) return Fail();
        widths->Resize(columns->GetFirst(), columns->GetSecond(), width->Get());
    }
};

// IRealNumberData: the new height; ITwoIntData: the first row and how many.
class ResizeRowsCmd : public TableCommand {
public:
    explicit ResizeRowsCmd(IPMUnknown* boss) : TableCommand(boss) {}

protected:
    PMString CreateName() override { return PMString("Resize Rows", PMString::kDontTranslateDuringCall); }

    void Do() override
    {
        InterfacePtr<ITableRowHeights> heights(QueryTable(), IID_ITABLEROWHEIGHTS);
        InterfacePtr<IRealNumberData> height(this, IID_IREALNUMBERDATA);
        InterfacePtr<ITwoIntData> rows(this, IID_ITWOINTDATA);
        if (!heights || !height || !rows) return Fail();
        if (!heights->CanResize(rows->GetFirst(), rows->GetSecond(), height->Get())) return Fail();
        heights->Resize(rows->GetFirst(), rows->GetSecond(), height->Get());
    }
};

// ITwoIntData: the first row and how many; IIntData: the option (ITableRowHeights::eRowOption);
// IRealNumberData: its value (a minimum height, negative for none; keep with next when not 0).
class SetRowOptionCmd : public TableCommand {
public:
    explicit SetRowOptionCmd(IPMUnknown* boss) : TableCommand(boss) {}

protected:
    PMString CreateName() override { return PMString("Row Options", PMString::kDontTranslateDuringCall); }

    void Do() override
    {
        InterfacePtr<ITableModel> table = QueryTable();
        InterfacePtr<ITableRowHeights> heights(table, IID_ITABLEROWHEIGHTS);
        InterfacePtr<ITwoIntData> rows(this, IID_ITWOINTDATA);
        InterfacePtr<IIntData> option(this, IID_IINTDATA);
        InterfacePtr<IRealNumberData> value(this, IID_IREALNUMBERDATA);
        if (!heights || !rows || !option || !value) return Fail();
        const int32 first = rows->GetFirst();
        const int32 count = rows->GetSecond();
        if (first < 0 || count <= 0 || first + count > table->GetTotalRows().count) return Fail();
        switch (option->Get()) {
        case ITableRowHeights::kRowMinimumHeight: return heights->SetRowMinimumHeight(first, count, value->Get());
        case ITableRowHeights::kRowKeepWithNext:
            return heights->SetKeepWithNext(first, count, value->Get() != PMReal(0) ? kTrue : kFalse);
        default: return Fail();
        }
    }
};

// IIntListData: top, left, bottom, right of the area and the attribute; IStringData: its
// value, given to every cell of the area (a merged cell through its anchor). For the label
// attribute, IStringListData may name the key of the label (one entry). A stroke
// property (weight, colour or tint) comes with a sixth number, the sides of the area
// (Tables::ESelectionSides) whose lines it goes to: each cell takes it on the edges that lie
// on those lines. Weights and tints must be numbers (or empty, taking the attribute away).
class ApplyCellAttributeCmd : public TableCommand {
public:
    explicit ApplyCellAttributeCmd(IPMUnknown* boss) : TableCommand(boss) {}

protected:
    PMString CreateName() override { return PMString("Cell Attributes", PMString::kDontTranslateDuringCall); }

    void Do() override
    {
        InterfacePtr<ITableModel> table = QueryTable();
        InterfacePtr<ITableCellAttributes> attributes(table, IID_ITABLECELLATTRIBUTES);
        InterfacePtr<ITableSpans> spans(table, IID_ITABLESPANS);
        InterfacePtr<IIntListData> data(this, IID_IINTLISTDATA);
        InterfacePtr<IStringData> value(this, IID_ISTRINGDATA);
        if (!attributes || !spans || !data || !value) return Fail();
        const K2Vector<int32>& edges = data->Get();
        if (edges.Length() != 5 && edges.Length() != 6) return Fail();
        const GridArea area(edges[0], edges[1], edges[2], edges[3]);
        const int32 attribute = edges[4];
        const bool stroke = edges.Length() == 6;
        if (area.IsEmpty() || table->GetCellsInArea(area).empty()) return Fail();
        if (stroke ? !ITableCellAttributes::IsStrokeProperty(attribute) : !ITableCellAttributes::IsAttribute(attribute))
            return Fail();
        if (!value->Get().IsEmpty() && IsNumeric(attribute)) {
            bool wrong = false;
            const double number = value->Get().GetAsDouble(&wrong);
            if (wrong || number < 0) return Fail();
            if (attribute == ITableCellAttributes::kVerticalJustification && number > static_cast<double>(ITableCellAttributes::kVJJustify)) return Fail();
        }
        PMString labelKey;
        if (InterfacePtr<IStringListData> keys(this, IID_ISTRINGLISTDATA); keys && keys->Get().Length() > 0)
            labelKey = keys->Get()[0];
        for (const GridAddress& cell : table->GetCellsInArea(area)) {
            const GridArea own = spans->GetCellArea(cell);
            // A merged cell is met once per cell it covers; its anchor speaks for it once.
            if (own.GetTopLeft() != cell && area.Contains(own.GetTopLeft())) continue;
            const GridID id = table->GetGridID(own.GetTopLeft());
            if (attribute == ITableCellAttributes::kLabel && !labelKey.IsEmpty()) {
                attributes->SetLabel(id, labelKey, value->Get());
                continue;
            }
            if (!stroke) {
                attributes->Set(id, static_cast<ITableCellAttributes::eAttribute>(attribute), value->Get());
                continue;
            }
            const auto property = static_cast<ITableCellAttributes::eAttribute>(attribute);
            const int32 sides = edges[5];
            const auto on = [sides](bool outer, int32 outerSide, int32 innerSide) {
                return (sides & (outer ? outerSide : innerSide)) != 0;
            };
            const struct {
                bool fOn;
                ITableCellAttributes::eEdge fEdge;
            } cellEdges[] = {
                {on(own.Left() <= area.Left(), Tables::eLeftSide, Tables::eInteriorCols), ITableCellAttributes::kLeftEdge},
                {on(own.Right() >= area.Right(), Tables::eRightSide, Tables::eInteriorCols), ITableCellAttributes::kRightEdge},
                {on(own.Top() <= area.Top(), Tables::eTopSide, Tables::eInteriorRows), ITableCellAttributes::kTopEdge},
                {on(own.Bottom() >= area.Bottom(), Tables::eBottomSide, Tables::eInteriorRows), ITableCellAttributes::kBottomEdge},
            };
            for (const auto& edge : cellEdges)
                if (edge.fOn) attributes->Set(id, ITableCellAttributes::StrokeAttribute(property, edge.fEdge), value->Get());
        }
    }

private:
    static bool IsNumeric(int32 attribute)
    {
        const int32 property = attribute - attribute % 10;
        return attribute == ITableCellAttributes::kVerticalJustification ||
               attribute == ITableCellAttributes::kFillTint || property == ITableCellAttributes::kStrokeWeight || property == ITableCellAttributes::kStrokeTint;
    }
};

// ITwoIntData: the header and footer row counts; together they leave the table no fewer
// than zero body rows.
class SetTableSectionsCmd : public TableCommand {
public:
    explicit SetTableSectionsCmd(IPMUnknown* boss) : TableCommand(boss) {}

protected:
    PMString CreateName() override { return PMString("Header and Footer Rows", PMString::kDontTranslateDuringCall); }

    void Do() override
    {
        InterfacePtr<ITableModel> table = QueryTable();
        InterfacePtr<ITwoIntData> counts(this, IID_ITWOINTDATA);
        if (!table || !counts) return Fail();
        const int32 header = counts->GetFirst();
        const int32 footer = counts->GetSecond();
        if (header < 0 || footer < 0 || header + footer > table->GetTotalRows().count) return Fail();
        table->SetSectionRows(header, footer);
    }
};

class SetSkipHeaderFooterCmd : public TableCommand {
public:
    explicit SetSkipHeaderFooterCmd(IPMUnknown* boss) : TableCommand(boss) {}

protected:
    PMString CreateName() override { return PMString("Skip Header and Footer", PMString::kDontTranslateDuringCall); }

    void Do() override
    {
        InterfacePtr<ITableModel> table = QueryTable();
        InterfacePtr<ITwoIntData> flags(this, IID_ITWOINTDATA);
        if (!table || !flags) return Fail();
        table->SetSkipHeaderFooter(flags->GetFirst() != 0, flags->GetSecond() != 0);
    }
};

// ITwoIntData: the reference row and how many; IIntData: whether the rows go before (0, the
// row count for the end) or after (1) it; IRealNumberData: their height;
// IID_IINSERTCONTINUATIONDATA: the neighbour whose height they take when no height above 0 is
// given. Every new cell gets an empty thread of the table's story. Rows are not put before a
// merged area, whose cells the merged cells cannot follow down yet. The table's subject hears
// of the command, by its class, before and after it changes the table.
class InsertRowsCmd : public TableCommand {
public:
    explicit InsertRowsCmd(IPMUnknown* boss) : TableCommand(boss) {}

protected:
    PMString CreateName() override { return PMString("Insert Rows", PMString::kDontTranslateDuringCall); }

    void Do() override
    {
        InterfacePtr<ITableModel> table = QueryTable();
        InterfacePtr<ITableRowHeights> heights(table, IID_ITABLEROWHEIGHTS);
        InterfacePtr<ITableTextContainer> container(table, IID_ITABLETEXTCONTAINER);
        InterfacePtr<ITextModel> story(container ? container->QueryTextModel() : nullptr);
        InterfacePtr<ITwoIntData> rows(this, IID_ITWOINTDATA);
        if (!heights || !story || !rows) return Fail();
        const int32 at = FirstNew(rows->GetFirst());
        const int32 count = rows->GetSecond();
        TellTable(table, kInsertRowsCmdBoss);
        if (at < 0 || at > table->GetTotalRows().count || count <= 0 || CutsMergedArea(table, at)) return Fail();

        const PMReal height = NewRowHeight(heights, at);
        table->InsertRows(at, count);
        heights->RowsInserted(at, count, height);
        if (!AddThreads(table, story, GridArea(at, 0, at + count, table->GetTotalCols().count))) return Fail();
        fStory = ::GetUIDRef(story.get());
    }

    void DoNotify() override { TellStoryAndTable(fStory, kInsertRowsCmdBoss); }

private:
    // Whether a merged area reaches row `at` or below.
    static bool CutsMergedArea(const InterfacePtr<ITableModel>& table, int32 at)
    {
        InterfacePtr<ITableSpans> spans(table, IID_ITABLESPANS);
        if (!spans) return false;
        const GridArea below(at, 0, table->GetTotalRows().count, table->GetTotalCols().count);
        for (const GridAddress& cell : table->GetCellsInArea(below)) {
            const GridArea area = spans->GetCellArea(cell);
            if (area.GetRowCount() * area.GetColCount() > 1) return true;
        }
        return false;
    }

    PMReal NewRowHeight(const InterfacePtr<ITableRowHeights>& heights, int32 at) const
    {
        InterfacePtr<IRealNumberData> height(this, IID_IREALNUMBERDATA);
        if (height && height->Get() > PMReal(0)) return height->Get();
        InterfacePtr<IIntData> continuation(this, IID_IINSERTCONTINUATIONDATA);
        const int32 from = continuation ? continuation->Get() : Tables::eNoContinuation;
        PMReal neighbour(0);
        if (from == Tables::eContinueFromBefore) neighbour = heights->GetRowHeight(at - 1);
        if (from == Tables::eContinueFromAfter) neighbour = heights->GetRowHeight(at);
        return neighbour > PMReal(0) ? neighbour : PMReal(ITableRowHeights::kDefaultRowHeight);
    }

    UIDRef fStory;
};

// The cells' threads out of the story at once: one pass over the story, whatever their number.
bool RemoveCellThreads(ITextModel* story, UID table, const K2Vector<GridID>& cells)
{
    return story->RemoveOwnedThreads(table, cells) ? true : false;
}

// Deleting whole rows or columns: the cells of the band take their text (and the items
// anchored in it) and their attributes with them; a table must keep at least one of each,
// so deleting every row or column is refused, which is the delete-table command's job.
class DeleteBandCmd : public TableCommand {
public:
    using TableCommand::TableCommand;

protected:
    // Removes the cells of the bands from the table's story and attributes; false when the
    // story lacks one of their texts.
    bool RemoveCells(ITableModel* table, ITextModel* story, const std::vector<GridArea>& bands)
    {
        InterfacePtr<ITableCellAttributes> attributes(table, IID_ITABLECELLATTRIBUTES);
        const UID tableUID = ::GetUID(table);
        K2Vector<GridID> cells;
        for (const GridArea& band : bands)
            for (const GridAddress& cell : table->GetCellsInArea(band)) cells.push_back(table->GetGridID(cell));
        if (!RemoveCellThreads(story, tableUID, cells)) return false;
        if (attributes) attributes->CellsDeleted(cells);
        InterfacePtr<ITableStyles> styles(table, IID_ITABLESTYLES);
        if (styles) styles->CellsDeleted(cells);
        InterfacePtr<ITableCellContent> content(table, IID_ITABLECELLCONTENT);
        if (content) content->CellsDeleted(cells);
        fStory = ::GetUIDRef(story);
        return true;
    }

    void DoNotify() override
    {
        InterfacePtr<ISubject> subject(fStory, IID_ISUBJECT);
        if (subject) subject->ModelChange(kTextChangedMessage, IID_ITEXTMODEL, this);
    }

private:
    UIDRef fStory;
};

// ITwoIntData: the first row to delete and how many; or IIntListData: the first row and
// count of each range to delete, ascending and apart, all going in the one command.
class DeleteRowsCmd : public DeleteBandCmd {
public:
    using DeleteBandCmd::DeleteBandCmd;

protected:
    PMString CreateName() override { return PMString("Delete Rows", PMString::kDontTranslateDuringCall); }

    void Do() override
    {
        InterfacePtr<ITableModel> table = QueryTable();
        InterfacePtr<ITableRowHeights> heights(table, IID_ITABLEROWHEIGHTS);
        InterfacePtr<ITableSpans> spans(table, IID_ITABLESPANS);
        InterfacePtr<ITableTextContainer> container(table, IID_ITABLETEXTCONTAINER);
        InterfacePtr<ITextModel> story(container ? container->QueryTextModel() : nullptr);
        if (!heights || !spans || !story) return Fail();
        const std::vector<RowRange> rows = TableCommandUtils::GetRowsToDelete(this, table->GetTotalRows().count);
        if (rows.empty()) return Fail();
        std::vector<GridArea> bands;
        bands.reserve(rows.size());
        for (const RowRange& range : rows) bands.emplace_back(range.start, 0, range.End(), table->GetTotalCols().count);
        if (!RemoveCells(table.get(), story.get(), bands)) return Fail();
        // The last range first: those before it keep their rows' numbers.
        for (auto range = rows.rbegin(); range != rows.rend(); ++range) {
            spans->RowsDeleted(range->start, range->count);
            heights->RowsDeleted(range->start, range->count);
            table->DeleteRows(range->start, range->count);
        }
    }
};

// ITwoIntData: the first column to delete and how many; merged areas lose the columns.
class DeleteColsCmd : public DeleteBandCmd {
public:
    using DeleteBandCmd::DeleteBandCmd;

protected:
    PMString CreateName() override { return PMString("Delete Columns", PMString::kDontTranslateDuringCall); }

    void Do() override
    {
        InterfacePtr<ITableModel> table = QueryTable();
        InterfacePtr<ITableColumnWidths> widths(table, IID_ITABLECOLUMNWIDTHS);
        InterfacePtr<ITableSpans> spans(table, IID_ITABLESPANS);
        InterfacePtr<ITableTextContainer> container(table, IID_ITABLETEXTCONTAINER);
        InterfacePtr<ITextModel> story(container ? container->QueryTextModel() : nullptr);
        InterfacePtr<ITwoIntData> cols(this, IID_ITWOINTDATA);
        if (!widths || !spans || !story || !cols) return Fail();
        const int32 at = cols->GetFirst();
        const int32 count = cols->GetSecond();
        const int32 total = table->GetTotalCols().count;
        if (at < 0 || count <= 0 || at + count > total || count == total) return Fail();
        if (!RemoveCells(table.get(), story.get(), {GridArea(0, at, table->GetTotalRows().count, at + count)}))
            return Fail();
        spans->ColumnsDeleted(at, count);
        widths->ColumnsDeleted(at, count);
        table->DeleteColumns(at, count);
    }
};

// The table goes with every cell's text; its story stays.
class DeleteTableCmd : public TableCommand {
public:
    explicit DeleteTableCmd(IPMUnknown* boss) : TableCommand(boss) {}

protected:
    PMString CreateName() override { return PMString("Delete Table", PMString::kDontTranslateDuringCall); }

    void Do() override
    {
        InterfacePtr<ITableModel> table = QueryTable();
        InterfacePtr<ITableTextContainer> container(table, IID_ITABLETEXTCONTAINER);
        InterfacePtr<ITextModel> story(container ? container->QueryTextModel() : nullptr);
        if (!story) return Fail();
        const UIDRef tableRef = ::GetUIDRef(table.get());
        K2Vector<GridID> cells;
        for (const GridAddress& cell : table->GetCellsInArea(table->GetTotalArea()))
            cells.push_back(table->GetGridID(cell));
        if (!RemoveCellThreads(story.get(), tableRef.GetUID(), cells)) return Fail();
        // The graphic cells' page items go with the table.
        InterfacePtr<ITableCellContent> content(table, IID_ITABLECELLCONTENT);
        if (content) content->CellsDeleted(cells);
        content.reset();
        fStory = ::GetUIDRef(story.get());
        table.reset();
        container.reset();
        tableRef.GetDataBase()->DeleteUID(tableRef.GetUID());
    }

    void DoNotify() override
    {
        InterfacePtr<ISubject> subject(fStory, IID_ISUBJECT);
        if (subject) subject->ModelChange(kTextChangedMessage, IID_ITEXTMODEL, this);
    }

private:
    UIDRef fStory;
};

// ITwoIntData: the row and column of the merged area's anchor, which stands apart again.
class UnmergeCellsCmd : public TableCommand {
public:
    explicit UnmergeCellsCmd(IPMUnknown* boss) : TableCommand(boss) {}

protected:
    PMString CreateName() override { return PMString("Unmerge Cells", PMString::kDontTranslateDuringCall); }

    void Do() override
    {
        InterfacePtr<ITableSpans> spans(QueryTable(), IID_ITABLESPANS);
        InterfacePtr<ITwoIntData> cell(this, IID_ITWOINTDATA);
        if (!spans || !cell) return Fail();
        const GridAddress anchor(cell->GetFirst(), cell->GetSecond());
        const GridArea area = spans->GetCellArea(anchor);
        if (area.IsEmpty() || area.GetTopLeft() != anchor || area.GetRowCount() * area.GetColCount() < 2) return Fail();
        spans->Unmerge(anchor);
    }

    void DoNotify() override
    {
        InterfacePtr<ISubject> subject(QueryTable(), IID_ISUBJECT);
        if (subject) subject->Change(kCellsUnmergedMessage, IID_ITABLEMODEL, this);
    }
};

// ITwoIntData: the reference column and how many; IIntData: whether the columns go before (0,
// the column count for the end) or after (1) it. The new columns take the width of the column
// before them (of the first column when put at the start); every new cell gets an empty
// thread of the table's story. Columns are not put inside a merged area. The table's subject
// hears of the command, by its class, before and after it changes the table.
class InsertColsCmd : public TableCommand {
public:
    explicit InsertColsCmd(IPMUnknown* boss) : TableCommand(boss) {}

protected:
    PMString CreateName() override { return PMString("Insert Columns", PMString::kDontTranslateDuringCall); }

    void Do() override
    {
        InterfacePtr<ITableModel> table = QueryTable();
        InterfacePtr<ITableColumnWidths> widths(table, IID_ITABLECOLUMNWIDTHS);
        InterfacePtr<ITableSpans> spans(table, IID_ITABLESPANS);
        InterfacePtr<ITableTextContainer> container(table, IID_ITABLETEXTCONTAINER);
        InterfacePtr<ITextModel> story(container ? container->QueryTextModel() : nullptr);
        InterfacePtr<ITwoIntData> cols(this, IID_ITWOINTDATA);
        if (!widths || !spans || !story || !cols) return Fail();
        const int32 at = FirstNew(cols->GetFirst());
        const int32 count = cols->GetSecond();
        const int32 total = table->GetTotalCols().count;
        if (at < 0 || at > total || count <= 0 || total == 0) return Fail();
        TellTable(table, kInsertColsCmdBoss);
        for (const GridAddress& cell : table->GetCellsInArea(table->GetTotalArea())) {
            const GridArea area = spans->GetCellArea(cell);
            if (area.Left() < at && area.Right() > at) return Fail();
        }

        const PMReal width = widths->GetColumnWidth(at > 0 ? at - 1 : 0);
        table->InsertColumns(at, count);
        widths->ColumnsInserted(at, count, width);
        spans->ColumnsInserted(at, count);
        if (!AddThreads(table, story, GridArea(0, at, table->GetTotalRows().count, at + count))) return Fail();
        fStory = ::GetUIDRef(story.get());
    }

    void DoNotify() override { TellStoryAndTable(fStory, kInsertColsCmdBoss); }

private:
    UIDRef fStory;
};

// ITwoIntData: a cell of the area to split; IIntData: TableCommandUtils::kSplitHorizontally
// (one above the other) or kSplitVertically (side by side); IIntListData: left for the
// observers, the area as it was (top, left, bottom, right). An area of several rows (or
// columns) is cut between them, the first part keeping the larger half; an area of one row
// (or column) gets a new one after it, 18 points high (or half of its column's width, the
// column keeping the other half), over which every other cell of its band reaches down (or
// right), so that nothing else changes shape. The new part takes the cell attributes and
// cell style of the area's anchor, not its label; it shows the text its first cell holds
// (none in a new row or column). The table's subject hears of the command, by its class,
// before and after it changes the table.
class SplitCellCmd : public TableCommand {
public:
    explicit SplitCellCmd(IPMUnknown* boss) : TableCommand(boss) {}

protected:
    PMString CreateName() override { return PMString("Split Cell", PMString::kDontTranslateDuringCall); }

    void Do() override
    {
        InterfacePtr<ITableModel> table = QueryTable();
        InterfacePtr<ITableSpans> spans(table, IID_ITABLESPANS);
        InterfacePtr<ITableTextContainer> container(table, IID_ITABLETEXTCONTAINER);
        InterfacePtr<ITextModel> story(container ? container->QueryTextModel() : nullptr);
        InterfacePtr<ITwoIntData> cell(this, IID_ITWOINTDATA);
        InterfacePtr<IIntData> direction(this, IID_IINTDATA);
        InterfacePtr<IIntListData> split(this, IID_IINTLISTDATA);
        if (!spans || !story || !cell || !direction || !split) return Fail();
        const bool across = direction->Get() == TableCommandUtils::kSplitHorizontally;
        if (!across && direction->Get() != TableCommandUtils::kSplitVertically) return Fail();
        const GridArea area = spans->GetCellArea(GridAddress(cell->GetFirst(), cell->GetSecond()));
        if (area.IsEmpty()) return Fail();
        split->Set(K2Vector<int32>{area.Top(), area.Left(), area.Bottom(), area.Right()});
        TellTable(table, kSplitCellCmdBoss);

        GridAddress second;
        const int32 band = across ? area.GetRowCount() : area.GetColCount();
        if (band > 1) {
            // Cut between the rows (columns) the area already has.
            const int32 cut = across ? area.Top() + (band + 1) / 2 : area.Left() + (band + 1) / 2;
            const GridArea first = across ? GridArea(area.Top(), area.Left(), cut, area.Right())
                                          : GridArea(area.Top(), area.Left(), area.Bottom(), cut);
            const GridArea rest = across ? GridArea(cut, area.Left(), area.Bottom(), area.Right())
                                         : GridArea(area.Top(), cut, area.Bottom(), area.Right());
            spans->Unmerge(area.GetTopLeft());
            for (const GridArea& part : {first, rest})
                if (part.GetRowCount() * part.GetColCount() > 1) spans->Merge(part);
            second = rest.GetTopLeft();
        } else if (!(across ? SplitOneRow(table, spans, story, area) : SplitOneColumn(table, spans, story, area))) {
            return Fail();
        } else {
            second = across ? GridAddress(area.Bottom(), area.Left()) : GridAddress(area.Top(), area.Right());
        }
        TakeAttributes(table, area.GetTopLeft(), second);
        fStory = ::GetUIDRef(story.get());
    }

    void DoNotify() override { TellStoryAndTable(fStory, kSplitCellCmdBoss); }

private:
    // A row after the area's one row, the other cells of that row reaching over it.
    static bool SplitOneRow(const InterfacePtr<ITableModel>& table, const InterfacePtr<ITableSpans>& spans,
                            const InterfacePtr<ITextModel>& story, const GridArea& area)
    {
        InterfacePtr<ITableRowHeights> heights(table, IID_ITABLEROWHEIGHTS);
        if (!heights) return false;
        const int32 row = area.Top();
        const int32 at = area.Bottom();
        const RowRange header = table->GetHeaderRows();
        table->InsertRows(at, 1);
        heights->RowsInserted(at, 1, PMReal(ITableRowHeights::kDefaultRowHeight));
        // A row added at the foot of the header stays a header row.
        if (row < header.start + header.count && table->GetHeaderRows().count == header.count)
            table->SetSectionRows(header.count + 1, table->GetFooterRows().count);
        spans->RowsInserted(at, 1);
        const int32 cols = table->GetTotalCols().count;
        for (int32 col = 0; col < cols; ++col) {
            const GridArea other = spans->GetCellArea(GridAddress(row, col));
            if (other == area || other.Bottom() != at) continue;
            spans->Merge(GridArea(other.Top(), other.Left(), at + 1, other.Right()));
        }
        if (area.GetColCount() > 1) spans->Merge(GridArea(at, area.Left(), at + 1, area.Right()));
        return AddThreads(table, story, GridArea(at, 0, at + 1, cols));
    }

    // A column after the area's one column, halving its width, the other cells of that
    // column reaching over it.
    static bool SplitOneColumn(const InterfacePtr<ITableModel>& table, const InterfacePtr<ITableSpans>& spans,
                               const InterfacePtr<ITextModel>& story, const GridArea& area)
    {
        InterfacePtr<ITableColumnWidths> widths(table, IID_ITABLECOLUMNWIDTHS);
        if (!widths) return false;
        const int32 col = area.Left();
        const int32 at = area.Right();
        const PMReal half = widths->GetColumnWidth(col) / 2;
        if (!widths->CanResize(col, 1, half)) return false;
        widths->Resize(col, 1, half);
        table->InsertColumns(at, 1);
        widths->ColumnsInserted(at, 1, half);
        spans->ColumnsInserted(at, 1);
        const int32 rows = table->GetTotalRows().count;
        for (int32 row = 0; row < rows; ++row) {
            const GridArea other = spans->GetCellArea(GridAddress(row, col));
            if (other == area || other.Right() != at) continue;
            spans->Merge(GridArea(other.Top(), other.Left(), other.Bottom(), at + 1));
        }
        if (area.GetRowCount() > 1) spans->Merge(GridArea(area.Top(), at, area.Bottom(), at + 1));
        return AddThreads(table, story, GridArea(0, at, rows, at + 1));
    }

    // The new part looks like the part that kept the anchor.
    static void TakeAttributes(const InterfacePtr<ITableModel>& table, const GridAddress& from, const GridAddress& to)
    {
        const GridID source = table->GetGridID(from);
        const GridID target = table->GetGridID(to);
        if (InterfacePtr<ITableCellAttributes> attributes(table, IID_ITABLECELLATTRIBUTES); attributes)
            for (int32 n = 0; n < ITableCellAttributes::kAttributeCount; ++n) {
                const ITableCellAttributes::eAttribute attribute = ITableCellAttributes::NthAttribute(n);
                if (attribute == ITableCellAttributes::kLabel) continue;
                const PMString value = attributes->Get(source, attribute);
                if (value != attributes->Get(target, attribute)) attributes->Set(target, attribute, value);
            }
        if (InterfacePtr<ITableStyles> styles(table, IID_ITABLESTYLES); styles)
            if (styles->GetCellStyle(target) != styles->GetCellStyle(source))
                styles->SetCellStyle(target, styles->GetCellStyle(source));
    }

    UIDRef fStory;
};

// A table anchored in text becomes its cells' text at the anchor: the cells of a row
// separated by tabs, the rows by returns, the text without its formatting. The table and its
// anchor go; the table's subject hears of the command, by its class, before it changes.
class TableToTextCmd : public TableCommand {
public:
    explicit TableToTextCmd(IPMUnknown* boss) : TableCommand(boss) {}

protected:
    PMString CreateName() override { return PMString("Convert Table to Text", PMString::kDontTranslateDuringCall); }

    void Do() override
    {
        InterfacePtr<ITableModel> table = QueryTable();
        InterfacePtr<ITableTextContainer> container(table, IID_ITABLETEXTCONTAINER);
        InterfacePtr<ITextModel> story(container ? container->QueryTextModel() : nullptr);
        InterfacePtr<ITextModelCmds> edits(story, IID_ITEXTMODELCMDS);
        InterfacePtr<ITableLayout> layout(table, IID_ITABLELAYOUT);
        InterfacePtr<ITableSpans> spans(table, IID_ITABLESPANS);
        const UID anchor = layout ? layout->GetAnchorUID() : kInvalidUID;
        InterfacePtr<IOwnedItem> owned(anchor.IsValid() ? InterfacePtr<IOwnedItem>(::GetDataBase(table.get()), anchor, IID_IOWNEDITEM)
                                                        : InterfacePtr<IOwnedItem>());
        if (!story || !edits || !spans || !owned) return Fail();
        TellTable(table, kTableToTextCmdBoss);
        const int32 at = owned->GetTextIndex();
        auto text = boost::make_shared<WideString>();
        const UID tableUID = ::GetUID(table.get());
        for (int32 row = 0; row < table->GetTotalRows().count; ++row) {
            if (row > 0) text->Append(WideString(std::u16string_view(u"\r")));
            for (int32 col = 0; col < table->GetTotalCols().count; ++col) {
                const GridAddress cell(row, col);
                if (col > 0) text->Append(WideString(std::u16string_view(u"\t")));
                if (spans->GetCellArea(cell).GetTopLeft() != cell) continue;
                int32 start = 0;
                const int32 span = story->GetOwnedThreadSpan(tableUID, table->GetGridID(cell), &start);
                if (span > 1) text->Append(story->GetText(start, span - 1));
            }
        }
        const UIDRef tableRef = ::GetUIDRef(table.get());
        table.reset();
        container.reset();
        layout.reset();
        spans.reset();
        owned.reset();
        fStory = ::GetUIDRef(story.get());
        // The text goes in after the anchor, which then goes with the table.
        const auto run = [](ICommand* created) {
            InterfacePtr<ICommand> step(created);
            return step && CmdUtils::ProcessCommand(step) == kSuccess;
        };
        if (!run(edits->InsertCmd(at + 1, text)) || !run(TableCommandUtils::CreateDeleteTableCmd(tableRef)) ||
            !run(edits->DeleteCmd(at, 1)))
            return Fail();
    }

    void DoNotify() override
    {
        InterfacePtr<ISubject> subject(fStory, IID_ISUBJECT);
        if (subject) subject->ModelChange(kTextChangedMessage, IID_ITEXTMODEL, this);
    }

private:
    UIDRef fStory;
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(MergeCellsCmd, kMergeCellsCmdImpl)
REGISTER_HOST_IMPLEMENTATION(InsertRowsCmd, kInsertRowsCmdImpl)
REGISTER_HOST_IMPLEMENTATION(InsertColsCmd, kInsertColsCmdImpl)
REGISTER_HOST_IMPLEMENTATION(SplitCellCmd, kSplitCellCmdImpl)
REGISTER_HOST_IMPLEMENTATION(TableToTextCmd, kTableToTextCmdImpl)
REGISTER_HOST_IMPLEMENTATION(ResizeColumnCmd, kResizeColumnCmdImpl)
REGISTER_HOST_IMPLEMENTATION(DeleteRowsCmd, kDeleteRowsCmdImpl)
REGISTER_HOST_IMPLEMENTATION(DeleteTableCmd, kDeleteTableCmdImpl)
REGISTER_HOST_IMPLEMENTATION(DeleteColsCmd, kDeleteColsCmdImpl)
REGISTER_HOST_IMPLEMENTATION(UnmergeCellsCmd, kUnmergeCellsCmdImpl)
REGISTER_HOST_IMPLEMENTATION(ResizeRowsCmd, kResizeRowsCmdImpl)
REGISTER_HOST_IMPLEMENTATION(ApplyCellAttributeCmd, kApplyCellAttributeCmdImpl)
REGISTER_HOST_IMPLEMENTATION(SetRowOptionCmd, kSetRowOptionCmdImpl)
REGISTER_HOST_IMPLEMENTATION(SetTableSectionsCmd, kSetTableSectionsCmdImpl)
REGISTER_HOST_IMPLEMENTATION(SetSkipHeaderFooterCmd, kSetSkipHeaderFooterCmdImpl)
