#pragma once
// The row, column and cell options of tables and the table operations that depend on them;
// on the utility boss. It answers what text operations must know to leave table attribute
// characters (U+FEFF carrying a table option) in place. Row options are written into every
// cell of the row and read from the first cell that has them; until cells carry them as
// attributes of their text, each cell's option is kept with the table under the cell's grid
// ID, so that it stays with its row when rows around it are inserted or deleted.

#include "TBID.h"
#include "TBTableCellOptions.h"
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
class ITBTablePopulationData;
class ITBRecord;
class ITextModel;

class ITBTableAttributeUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBTABLEATTRIBUTEUTILS;

    // True when the character at `index` carries one of the table option attributes.
    virtual bool16 CharacterHasTableAttribute(ITextModel* story, int32 index) = 0;
    // The stretches of `range` between attribute characters (U+FEFF carrying a table
    // attribute), in ascending order: a stretch before each such character (empty when two
    // are adjacent or the range starts with one), then the stretch after the last one when
    // it is not empty. The attribute characters belong to no stretch. `ranges` is cleared first.
    virtual void GetTextRanges2(ITextModel* story, const RangeData& range, K2Vector<RangeData>& ranges) = 0;

    // The population data of a table whose label holds a "tbscript" document, read from the
    // label (one reference); nil for any other table. A label that cannot be read throws
    // TBError with the reader's code and message.
    virtual ITBTablePopulationData* QueryTablePopulationData(ITableModel* table) = 0;

    // What a table row is populated with (1 a record, 2 a group, 3 a related record; 0 when
    // never set). Rows inserted later do not carry it.
    enum ePopulateWith : int32 {
        kPopulateUnset = 0,
        kPopulateWithRecord = 1,
        kPopulateWithGroup = 2,
        kPopulateWithRelatedRecord = 3
    };
    virtual int32 GetPopulateWith(ITableModel* table, int32 row) = 0;
    // As one undoable step; kFailure for a row outside the table.
    virtual ErrorCode SetPopulateWith(ITableModel* table, int32 row, int32 populateWith) = 0;

    // When a row is deleted after population: never (the default), when all its fields are
    // empty, or when all its cells are empty.
    enum eDeleteRowOption : int32 { kDeleteRowNever = 1, kDeleteRowIfFieldsEmpty = 2, kDeleteRowIfCellsEmpty = 3 };
    virtual int32 GetDeleteRowOption(ITableModel* table, int32 row) = 0;
    virtual ErrorCode SetDeleteRowOption(ITableModel* table, int32 row, int32 option) = 0;
    // Gives row `toRow` the row options that row `fromRow` carries (rows inserted as copies).
    virtual ErrorCode CopyRowOptions(ITableModel* table, int32 fromRow, int32 toRow) = 0;

    // When a column is deleted after population: never (the default), when all the fields of
    // its body cells are empty, or when all its body cells are empty. Kept in every cell of
    // the column and read from the first cell that has it.
    enum eColumnDeleteOption : int32 {
        kColumnDeleteFixed = 1,
        kColumnDeleteIfFieldsEmpty = 2,
        kColumnDeleteIfCellsEmpty = 3
    };
    virtual int32 GetDeleteOption(ITableModel* table, int32 column) = 0;
    virtual ErrorCode SetDeleteOption(ITableModel* table, int32 column, int32 option) = 0;
    // A column's sizing options (TBTableColumnOptions), kept in every cell of the column
    // like its delete option; 0 (the column is left alone) and widths of 0 when never set.
    virtual int32 GetWidthOption(ITableModel* table, int32 column) = 0;
    virtual PMReal GetMinWidthColumnOption(ITableModel* table, int32 column) = 0;
    virtual PMReal GetMaxWidthColumnOption(ITableModel* table, int32 column) = 0;
    virtual ErrorCode SetWidthOption(ITableModel* table, int32 column, int32 option) = 0;
    virtual ErrorCode SetMinWidthColumnOption(ITableModel* table, int32 column, const PMReal& width) = 0;
    virtual ErrorCode SetMaxWidthColumnOption(ITableModel* table, int32 column, const PMReal& width) = 0;
    // Whether the column is to be deleted: its option asks for it and each of its body cells
    // (a merged cell through its anchor; group rows outside the body aside) is empty, or
    // holds only empty fields or none.
    virtual bool16 ShouldCollapseColumn(ITextModel* story, ITableModel* table, int32 column) = 0;
    // Deletes every column that should collapse, from the last to the first; deleting the
    // only column deletes the whole table instead and sets `tableDeleted`. A merged cell that
    // starts in a deleted column moves one column right first, with its text. False on a
    // failure (columns deleted so far stay deleted).
    virtual bool16 CollapseColumns(ITableModel* table, bool16& tableDeleted) = 0;

    // Whether the row is to be deleted: its option asks for it and its cells (or, for
    // "fields empty", the fields in them, of which there must be one) hold only white space.
    virtual bool16 ShouldCollapseRow(ITextModel* story, ITableModel* table, int32 row) = 0;
    // Deletes every row that should collapse, from the last up; deleting the last body row
    // deletes the whole table instead and sets `tableDeleted`. False on a failure (rows
    // deleted so far stay deleted).
    virtual bool16 CollapseRows(ITableModel* table, bool16& tableDeleted) = 0;
    // Fills the cell with a swatch of that name or a colour value, as one undoable step.
    virtual ErrorCode ApplyCellColor(ITableModel* table, const GridAddress& cell, const PMString& colour) = 0;

    // Cell styles. A cell-style text is a cell style's name, or a comma-separated list of
    // items each of which is a formatting code ("TINT:", "SWATCH:", "TOPSWATCH:", ...,
    // "RIGHTSTROKE:" and its argument) or a cell style's name; without any code the whole
    // text is one name. Results: kSuccess, kFailure, or the TBError code whose message goes
    // to `error` (when given). `remembered` (when given) is set to 1 when the text held a
    // code and was kept in the cell (under "TBCELLSTYLE") to be applied again later; it is
    // never set to 0.
    // Applies the text to the cell (a merged cell whole; an address inside a merged cell
    // but not its anchor fails). Names apply only with `applyStyleNames`, codes only with
    // `applyCodes`; `hostApplyFlag` clears the cell's own attributes before a style. An empty
    // name item ends the run with success, nothing remembered.
    virtual ErrorCode ApplyCellStyle(ITableModel* table, const GridAddress& cell, const PMString& cellStyleText,
                                     bool16 hostApplyFlag, PMString* error, bool16* remembered, bool16 applyStyleNames,
                                     bool16 applyCodes) = 0;
    // Applies the formatted content of the record's field that the cell's cell-style field
    // name names; nothing for a cell without one.
    virtual ErrorCode ReapplyCellStyle(ITableModel* table, const GridAddress& cell, ITBRecord* record, PMString* error,
                                       bool16* remembered) = 0;
    // The cell's cell-style field name (empty: none), kept with the table under the cell's grid ID.
    virtual ErrorCode SetCellStyleFieldName(ITableModel* table, const GridAddress& cell, const PMString& name) = 0;
    virtual PMString GetCellStyleFieldName(ITableModel* table, const GridAddress& cell) = 0;
    // Fills or tints the cells of the area; the swatch is the document's of that name, or one
    // made from a "#rrggbb" or "cCmMyYkK" name (kFailure for any other unknown name).
    virtual ErrorCode ApplyCellColor(ITableModel* table, const GridArea& area, const PMString& swatchName) = 0;
    virtual ErrorCode ApplyCellTint(ITableModel* table, const GridArea& area, const PMReal& tint) = 0;
    // Applies every cell's remembered text again: first all the names, then all the codes, so
    // that colours, tints and strokes stay over the styles. Always kSuccess.
    virtual ErrorCode ApplyRememberedStyles(ITableModel* table) = 0;

    // A cell's merge options, kept with the table under the cell's grid ID; eDontMerge when
    // never set. Setting is one undoable step; kFailure for a cell outside the table.
    virtual TBTableCellOptions::eMergeOption GetVertMergeOption(ITableModel* table, const GridAddress& cell) = 0;
    virtual TBTableCellOptions::eMergeOption GetHorizMergeOption(ITableModel* table, const GridAddress& cell) = 0;
    virtual ErrorCode SetVertMergeOption(ITableModel* table, const GridAddress& cell,
                                         TBTableCellOptions::eMergeOption option) = 0;
    virtual ErrorCode SetHorizMergeOption(ITableModel* table, const GridAddress& cell,
                                          TBTableCellOptions::eMergeOption option) = 0;
    // Merges the cells of the rows as their merge options ask: each row's runs of cells whose
    // texts match the cell before them, then, for more than one row, each column's runs down
    // the rows. A run goes on while each cell matches the one before it (for
    // eMergeIfPopulatedContentMatches, with text that is not white space only) and ends after
    // a cell that does not ask to merge itself, at a cell of another span, and, going down, at
    // a group row outside the body. `rows` loses the rows the merges took away (none, as
    // merged rows stay rows).
    virtual void MergeCells(ITableModel* table, RowRange& rows) = 0;

    // Gives the fit-to-text columns (with both width bounds) the width of their widest text
    // within those bounds, then grows or shrinks the variable columns (or, without any, the
    // fit-to-text ones) until the table is within its minimum and maximum width: those of
    // its population data when that is not of fixed width, else `tableWidth`. The space is
    // shared evenly, or by text width when the population data asks for it. Fixed columns
    // never change. `tableType` (a product style's table kind) does not change the result.
    // False only for a table without table commands or geometry.
    virtual bool16 ApplyColumnAttributes(ITableModel* table, int32 tableType, const PMReal& tableWidth) = 0;

    // Collapses rows, then columns, until the table stops changing; true when the table itself was deleted,
    // and the caller must then drop its reference to it.
    virtual bool16 HandleCollapsing(ITableModel* table) = 0;

    // Attribute characters: the U+FEFF at the start of a text cell that carries the cell's
    // options as character attributes. A U+FEFF that is a field or record marker is none.
    // The character at `index` is U+FEFF and carries a table option attribute.
    virtual bool16 IsTableAttributeChar(ITextModel* story, int32 index) = 0;
    // Inserts a bare U+FEFF at `index`; false when the insert failed (the global error code
    // is reset, so that the caller's sequence goes on).
    virtual bool16 InsertZeroWidthChar(ITextModel* story, int32 index) = 0;
    // The index of the cell's attribute character, inserted at the cell's start when it has
    // none; -1 on failure.
    virtual int32 InsertAttributeCharIfNecessary(ITableModel* table, const GridAddress& cell) = 0;
    // Deletes every attribute character of the cell, last first; a failed delete stops it.
    virtual void RemoveAllTableAttributes(ITableModel* table, const GridAddress& cell) = 0;
    // Leaves every cell of the table at most one attribute character, at its start: extra ones
    // go, a misplaced first one moves to the start with its attributes. False for no table.
    virtual bool16 RemoveInvalidTableAttributes(ITableModel* table) = 0;
    // Deletes the attribute characters of the area's cells (the first cell passed over with
    // `skipFirst`), each delete with `undoability`. False for no table.
    virtual bool16 RemoveTableAttributes(ITableModel* table, const GridArea& area, bool16 skipFirst,
                                         ICommand::Undoability undoability) = 0;
};
