#pragma once
// The row, column and cell options of tables built from records, and the table operations
// that depend on them (collapsing, widths, merges, cell styles, the table filter); on the
// utility boss.
//
// Options live in the document, chosen cell by cell: a text cell keeps them as character
// attributes on its attribute character (a U+FEFF at the start of its text, one attribute per
// option); a graphic cell keeps each record (row, column, cell) as XML in its script labels
// "TBRow", "TBColumn" and "TBCell". Row and column options are written into every cell of the
// row or column and read from the first cell that has them. Getters never fail: whatever is
// missing reads as the option's default. Setters answer the host's error code.

#include "ITBProductStyle.h"
#include "TBID.h"
#include "TBTableCellOptions.h"
#include "TBTableColumnOptions.h"
#include "TBTableRowOptions.h"
#include "base/BaseTypes.h"
#include "base/GridAddress.h"
#include "base/GridArea.h"
#include "base/K2Vector.h"
#include "base/PMReal.h"
#include "base/PMString.h"
#include "base/RangeData.h"
#include "base/TableTypes.h"
#include "commands/ICommand.h"
#include "objectmodel/IPMUnknown.h"

class ITableModel;
class ITBDSVFilter;
class ITBProductGroupWrapper;
class ITBTablePopulationData;
class ITBRecord;
class ITextModel;

class ITBTableAttributeUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBTABLEATTRIBUTEUTILS;

    using TBTableColumnWidthAttr = TBTableColumnOptions::TBTableColumnWidthAttr;
    using TBTableColumnDeleteAttr = TBTableColumnOptions::TBTableColumnDeleteAttr;
    using TBTableColumnAlignAttr = TBTableColumnOptions::TBTableColumnAlignAttr;

    // Column options (defaults: width fixed, delete never, no align, widths 0, no field).
    virtual TBTableColumnWidthAttr GetWidthOption(ITableModel* table, int32 column) = 0;
    virtual ErrorCode SetWidthOption(ITableModel* table, int32 column, TBTableColumnWidthAttr option) = 0;
    virtual TBTableColumnDeleteAttr GetDeleteOption(ITableModel* table, int32 column) = 0;
    virtual ErrorCode SetDeleteOption(ITableModel* table, int32 column, TBTableColumnDeleteAttr option) = 0;
    virtual TBTableColumnAlignAttr GetAlignOption(ITableModel* table, int32 column) = 0;
    virtual ErrorCode SetAlignOption(ITableModel* table, int32 column, TBTableColumnAlignAttr option) = 0;
    virtual PMReal GetMinWidthOption(ITableModel* table, int32 column) = 0;
    virtual PMReal GetMaxWidthOption(ITableModel* table, int32 column) = 0;
    virtual ErrorCode SetMinWidthColumnOption(ITableModel* table, int32 column, const PMReal& width) = 0;
    virtual ErrorCode SetMaxWidthColumnOption(ITableModel* table, int32 column, const PMReal& width) = 0;
    virtual PMString GetFieldSpecifiedWidthFieldNameColumnOption(ITableModel* table, int32 column) = 0;
    virtual ErrorCode SetFieldSpecifiedWidthFieldNameColumnOption(ITableModel* table, int32 column,
                                                                  const PMString& name) = 0;

    // Cell merge options (default eDontMerge).
    virtual TBTableCellOptions::eMergeOption GetVertMergeOption(ITableModel* table, const GridAddress& cell) = 0;
    virtual TBTableCellOptions::eMergeOption GetHorizMergeOption(ITableModel* table, const GridAddress& cell) = 0;
    virtual ErrorCode SetHorizMergeOption(ITableModel* table, const GridAddress& cell,
                                          TBTableCellOptions::eMergeOption option) = 0;
    virtual ErrorCode SetVertMergeOption(ITableModel* table, const GridAddress& cell,
                                         TBTableCellOptions::eMergeOption option) = 0;

    // Cell styles. A cell-style text is a cell style's name, or a comma-separated list of
    // items each of which is a formatting code ("TINT:", "SWATCH:", "TOPSWATCH:", ...,
    // "RIGHTSTROKE:" and its argument) or a cell style's name; without any code the whole
    // text is one name. Results: kSuccess, kFailure, or the TBError code whose message goes
    // to `error` (when given). `remembered` (when given) is set to 1 when the text held a
    // code and was kept in the cell (label "TBCELLSTYLE") to be applied again later; it is
    // never set to 0.
    // Applies the formatted content of the field that the cell's cell-style field name names,
    // of the wrapper's product or group (or of the record); nothing for a cell without one.
    virtual ErrorCode ReapplyCellStyle(ITableModel* table, const GridAddress& cell, ITBProductGroupWrapper* wrapper,
                                       PMString* error, bool16* remembered) = 0;
    virtual ErrorCode ReapplyCellStyle(ITableModel* table, const GridAddress& cell, ITBRecord* record, PMString* error,
                                       bool16* remembered) = 0;
    // Applies the text to the cell (a merged cell whole; an address inside a merged cell
    // but not its anchor fails). Names apply only with `applyStyleNames`, codes only with
    // `applyCodes`; `hostApplyFlag` clears the cell's own attributes before a style. An empty
    // name item ends the run with success, nothing remembered.
    virtual ErrorCode ApplyCellStyle(ITableModel* table, const GridAddress& cell, const PMString& cellStyleText,
                                     bool16 hostApplyFlag, PMString* error, bool16* remembered, bool16 applyStyleNames,
                                     bool16 applyCodes) = 0;
    // The cell's cell-style field name, a cell option (empty: none).
    virtual ErrorCode SetCellStyleFieldName(ITableModel* table, const GridAddress& cell, const PMString& name) = 0;
    virtual PMString GetCellStyleFieldName(ITableModel* table, const GridAddress& cell) = 0;
    // Fills the one cell at the address, or the cells of the area, with the swatch of that
    // name: the document's, or one made from a "#rrggbb" or "cCmMyYkK" name (kFailure for any
    // other unknown name); or tints them.
    virtual ErrorCode ApplyCellColor(ITableModel* table, const GridAddress& cell, const PMString& swatchName) = 0;
    virtual ErrorCode ApplyCellColor(ITableModel* table, const GridArea& area, const PMString& swatchName) = 0;
    virtual ErrorCode ApplyCellTint(ITableModel* table, const GridArea& area, const PMReal& tint) = 0;

    // Row options (defaults: single instances allowed, no group, body, delete never, record).
    virtual bool16 GetAllowSingleInstances(ITableModel* table, int32 row) = 0;
    virtual ErrorCode SetAllowSingleInstance(ITableModel* table, int32 row, bool16 allow) = 0;
    virtual PMString GetGroupName(ITableModel* table, int32 row) = 0;
    virtual ErrorCode SetGroupName(ITableModel* table, int32 row, const PMString& name) = 0;
    virtual TBTableRowOptions::eRowType GetRowType(ITableModel* table, int32 row) = 0;
    virtual ErrorCode SetRowType(ITableModel* table, int32 row, TBTableRowOptions::eRowType type) = 0;
    virtual TBTableRowOptions::eDeleteRowOption GetDeleteRowOption(ITableModel* table, int32 row) = 0;
    virtual ErrorCode SetDeleteRowOption(ITableModel* table, int32 row, TBTableRowOptions::eDeleteRowOption option) = 0;
    virtual TBTableRowOptions::ePopulateWith GetPopulateWith(ITableModel* table, int32 row) = 0;
    virtual ErrorCode SetPopulateWith(ITableModel* table, int32 row, TBTableRowOptions::ePopulateWith with) = 0;

    // The table's record filter, kept under the table's label "TBDSVFilter": a new filter
    // (one reference) or nil when the table has no readable one. Setting a nil filter, or one
    // without conditions, stores none; other label keys stay.
    virtual ITBDSVFilter* QueryTableFilter(ITableModel* table) = 0;
    virtual ErrorCode SetTableFilter(ITableModel* table, const ITBDSVFilter* filter) = 0;

    // The areas that the vertical merge of `rows` merges, column by column, in the order
    // found (areas of one row among them). The table's label may ask for the alternate merge
    // of columns ("alternatemerge") and restrict the ordinary one to columns named by their
    // header text ("verticalmergewhen"). Always 0; throws TBError for a label it cannot read
    // and an "alternatemerge" column outside the table (0x53574), before anything is planned.
    virtual ErrorCode GetMergeVerticalGridAreas(ITableModel* table, RowRange& rows, K2Vector<GridArea>& areas,
                                                PMString* error) = 0;

    // The widths of the field-specified columns from the wrapper's field of each column's
    // field name: a measurement in the workspace's units or any unit of measure; 0 deletes the
    // column. Columns from the last to the first; throws TBError (0x53561 unreadable width,
    // 0x53562 empty field, 0x53563 no such field, 0x53564 a host failure) before changing the
    // column it fails on.
    virtual bool16 ApplyFieldSpecifiedColumnWidths(ITableModel* table, ITBProductGroupWrapper* wrapper) = 0;
    virtual bool16 ApplyFieldSpecifiedColumnWidthsToColumn(ITableModel* table, int32 column,
                                                           ITBProductGroupWrapper* wrapper) = 0;

    // Whether the row is to be deleted: its option asks for it and its cells (or, for
    // "fields empty", the fields in them, of which there must be one) hold only white space;
    // a graphic cell holding an item keeps it.
    virtual bool16 ShouldCollapseRow(ITextModel* story, ITableModel* table, int32 row) = 0;
    // Whether the column is to be deleted: its option asks for it and each of its body cells
    // (a merged cell through its anchor; group rows outside the body aside) is empty, or
    // holds only empty fields or none.
    virtual bool16 ShouldCollapseColumn(ITextModel* story, ITableModel* table, int32 column) = 0;
    // Collapses rows, then columns, until the table stops changing; true when the table
    // itself was deleted, and the caller must then drop its reference to it. Throws TBError
    // when a merged cell cannot be moved off a column to be deleted: the caller aborts its
    // sequence.
    virtual bool16 HandleCollapsing(ITableModel* table) = 0;

    // Merges the cells of the rows as their merge options ask: each row's runs of cells whose
    // content matches the cell before them, then, for more than one row, each column's runs
    // down the rows (GetMergeVerticalGridAreas). `rows` loses the rows the merges took away.
    virtual void MergeCells(ITableModel* table, RowRange& rows) = 0;

    // The population data of a table whose label holds a "tbscript" document, read from the
    // label (one reference); nil for any other table. A label that cannot be read throws
    // TBError with the reader's code and message.
    virtual ITBTablePopulationData* QueryTablePopulationData(ITableModel* table) = 0;

    // Leaves every cell of the table at most one attribute character, at its start: extra ones
    // go, a misplaced first one moves to the start with its attributes. False for no table.
    virtual bool16 RemoveInvalidTableAttributes(ITableModel* table) = 0;
    // The options read from the first cells that carry them set again on every cell of the
    // row or column (cells a split added get them). False for no table.
    virtual bool16 ReapplyRowAttributes(ITableModel* table, int32 row) = 0;
    virtual bool16 ReapplyColumnAttributes(ITableModel* table, int32 column) = 0;
    // True when the character at `index` carries one of the table option attributes (and is
    // no field or record marker).
    virtual bool16 CharacterHasTableAttribute(ITextModel* story, int32 index) = 0;
    // Deletes the attribute characters of the area's cells (the first cell passed over with
    // `skipFirst`), each delete with `undoability`. False for no table.
    virtual bool16 RemoveTableAttributes(ITableModel* table, const GridArea& area, bool16 skipFirst,
                                         ICommand::Undoability undoability) = 0;
    // The index of the cell's attribute character, inserted at the cell's start when it has
    // none; -1 on failure.
    virtual int32 InsertAttributeCharIfNecessary(ITableModel* table, const GridAddress& cell) = 0;
    // The character at `index` is U+FEFF and carries a table option attribute.
    virtual bool16 IsTableAttributeChar(ITextModel* story, int32 index) = 0;
    // Takes every table option attribute off [start, start + length), its other attributes
    // kept: text inserted after an attribute character takes that character's look, options
    // and all, and the options belong to the attribute character alone. False when the
    // clearing failed (the global error code is reset, so that the caller's sequence goes on).
    virtual bool16 ClearTableAttributes(ITextModel* story, int32 start, int32 length) = 0;

    // Copies the options of a row or column onto another row or column, one cell, or the
    // cells of an area, default values included; a source whose options are all defaults
    // copies nothing, so the target keeps its own.
    virtual void CopyRowOptions(ITableModel* table, const int32& fromRow, const int32& toRow) = 0;
    virtual void CopyColumnOptions(ITableModel* table, const int32& fromColumn, const int32& toColumn) = 0;
    virtual void CopyRowOptions(ITableModel* table, const int32& fromRow, const GridAddress& cell) = 0;
    virtual void CopyColumnOptions(ITableModel* table, const int32& fromColumn, const GridAddress& cell) = 0;
    virtual void CopyColumnOptions(ITableModel* table, const int32& fromColumn, const GridArea& area) = 0;

    // Applies every cell's remembered text again: first all the names, then all the codes, so
    // that colours, tints and strokes stay over the styles. Always kSuccess.
    virtual ErrorCode ApplyRememberedStyles(ITableModel* table) = 0;

    // Gives the fit-to-text columns (with both width bounds) the width of their widest text
    // within those bounds, then grows or shrinks the variable columns (or, without any, the
    // fit-to-text ones) until the table is within its minimum and maximum width: those of
    // its population data when that is not of fixed width, else `tableWidth`. The space is
    // shared evenly, or by text width when the population data asks for it. Fixed columns
    // never change. `tableType` does not change the result. False only for a table without
    // table commands or geometry.
    virtual bool16 ApplyColumnAttributes(ITableModel* table, ITBProductStyle::eTableType tableType,
                                         const PMReal& tableWidth) = 0;

    // The stretches of `range` between attribute characters, in ascending order: a stretch
    // before each such character (empty when two are adjacent or the range starts with one),
    // then the stretch after the last one when it is not empty. `ranges` is cleared first.
    virtual void GetTextRanges2(ITextModel* story, const RangeData& range, K2Vector<RangeData>& ranges) = 0;
    // Deletes every attribute character of the cell, last first; a failed delete stops it.
    virtual void RemoveAllTableAttributes(ITableModel* table, const GridAddress& cell) = 0;
    // Deletes every row that should collapse, from the last up; deleting the last body row
    // deletes the whole table instead and sets `tableDeleted`. False on a failure (rows
    // deleted so far stay deleted).
    virtual bool16 CollapseRows(ITableModel* table, bool16& tableDeleted) = 0;
    // Inserts a bare U+FEFF at `index`; false when the insert failed (the global error code
    // is reset, so that the caller's sequence goes on).
    virtual bool16 InsertZeroWidthChar(ITextModel* story, int32 index) = 0;
};
