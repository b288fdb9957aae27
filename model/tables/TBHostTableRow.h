#pragma once
// One logical row of a host table while tables are built and populated: the table row at the
// row number with every following row that a cell starting inside it reaches through its row
// span (a template row). It tells its extent, its options and whether it is empty, copies
// itself into new rows of a table with its cells' text, options and attributes, merges its
// cells horizontally by their merge options, reads and removes its post-population merge
// marker and collapses by its rows' delete options. It holds a reference to its table
// and lives on its caller's stack; it changes the table only through host commands, inside
// the caller's command sequence.

#include "TBTableRowOptions.h"

#include "base/BaseTypes.h"
#include "base/GridAddress.h"
#include "base/GridArea.h"
#include "base/PMString.h"
#include "base/WideString.h"
#include "objectmodel/InterfacePtr.h"

#include <memory>

class ITBProductGroupWrapper;
class ITableModel;
class ITextModel;

class TBHostTableRow {
public:
    TBHostTableRow(ITableModel* table, int32 row);
    TBHostTableRow(const TBHostTableRow& other);
    TBHostTableRow& operator=(const TBHostTableRow& other);
    virtual ~TBHostTableRow() = default;

    ITableModel* GetTableModel() const { return fTable.get(); }
    int32 GetRowNumber() const { return fRow; }
    void SetRowNumber(int32 row) { fRow = row; }

    // The table rows of the logical row, chains of row spans followed; computed once and
    // kept until SetNumberOfRows sets another count (0 computes it again).
    int32 GetNumberOfRows() const;
    void SetNumberOfRows(int32 rows) { fNumberOfRows = rows; }
    // The largest row span of the cells anchored in table row `row`, at least 1.
    int32 GetMaxRowSpan(int32 row) const;
    // The logical row's rows by every column of the table.
    GridArea GetGridArea() const;

    // Inserts GetNumberOfRows() rows after table row `after` of `destination` (3 points high
    // when `options` has 8, else of the host's height) and copies this row's cells into them
    // with the copy-cells command: text with its attribute characters and field markers,
    // keyed labels, cell attributes and styles. The table observer stays off meanwhile: the
    // copy brings the options along. Returns the wrapper of the copy, composed through its
    // last row when `recompose` is set and this row holds a graphic cell or items anchored in
    // its cells. Throws TBError 0x53543 when the rows cannot be inserted, 0x53548 when the
    // cells cannot be copied ("Can't copy row" for a destination whose columns cannot hold the
    // row, before anything changes).
    std::unique_ptr<TBHostTableRow> InsertCopyOfRow(ITableModel* destination, int32 after, int32 options,
                                                    int16 recompose) const;
    // Copies this row's cells over the rows from `after + 1` of `destination`; throws as above.
    void CopyRowViaCommand2(ITableModel* destination, int32 after) const;
    // The same inside this table, over the rows `offset` rows away (no check that they hold
    // the row: the host refuses what does not fit, 0x53548).
    void CopyRowViaCommand(int32 offset) const;
    // A copy of this row over the rows from `destination` of the same table (no rows are
    // inserted); the wrapper of the copy. Throws as CopyRowViaCommand.
    std::unique_ptr<TBHostTableRow> CreateCopyOfRow(int32 destination) const;
    // Attribute by attribute, onto the rows `offset` rows away: the rows' heights, minimum
    // heights and keep-with-next (0x53540); each cell's attributes, those of the target cleared
    // first (0x53541, 0x53542); each cell's text without its end-of-cell character, inserted
    // before the target cell's own (0x53547). Throw TBError as named.
    void CopyAllRowAttributes(int32 offset) const;
    void CopyAllCellAttributes(int32 offset) const;
    void CopyAllCellText(int32 offset) const;
    // The attributes of every cell of the row (by column) equal those of `other`'s.
    bool16 CompareAllCellAttributes(const TBHostTableRow& other) const;
    // The cells of `column` in this row and in `other` hold the same content, and the two
    // cells of this row's `columnA` and `columnB` do: text, the frames anchored in it and the
    // pictures they hold.
    bool16 CompareCellText(const TBHostTableRow& other, int32 column) const;
    bool16 CompareCellText(int32 row, int32 columnA, int32 columnB) const;
    // The cell's text length with its end-of-cell character; 0 where no cell is anchored.
    int32 GetCellTextLength(int32 row, int32 column) const;
    // A new string of the cell's text (with `extended`, its anchored frames and their pictures
    // written out as well, "<text:...>"), or nil where no cell is anchored.
    std::unique_ptr<WideString> GetCellText(int32 row, int32 column, int16 extended) const;
    // Composes the table through the logical row's last table row; throws TBError when the
    // table has no layout or the row is not in it.
    void Recompose() const;
    // A cell of the row is a graphic cell, or its text holds an anchored item (a frame, a
    // table); throws TBError without the story or its owned items.
    bool16 ContainsOwnedObjectsOrGraphicCellWithThrow() const;
    // Deletes the logical row's table rows: 0, or the host's error code.
    ErrorCode Delete();

    // The row options of the row number (their defaults when none is stored).
    PMString GetGroupName() const;
    TBTableRowOptions::eRowType GetRowType() const;
    TBTableRowOptions::ePopulateWith GetPopulateWith() const;
    bool16 GetAllowSingleInstancesAttrib() const;
    // Populated with a group.
    bool16 IsGroupRow() const;
    static bool16 IsGroupRow(ITableModel* table, int32 row);
    // Populated with a record or a related record.
    bool16 IsRecordRow() const;
    // No graphic cell, and every text cell holds nothing but attribute characters.
    bool16 IsEmptyRow() const;
    // A record row that came out empty.
    bool16 ShouldIgnoreRow() const { return IsRecordRow() && IsEmptyRow(); }
    // A graphic cell whose frame is tagged, or a text cell holding a field marker (in the
    // items anchored in it too).
    bool16 RowContainsFieldSpecifiers() const;
    // The cell anchored at (row number, column) holds only white space; false for no anchor.
    bool16 ContainsOnlyWhiteSpace(int32 column) const;
    // Evaluates the "@@if" logic, then the Lua code, of each cell's text for the wrapper's
    // product or group; at the first error its text goes into `error`, or into an error alert
    // when none is given, and the cells after it are left. True when every cell was processed.
    bool16 ProcessLogic(ITBProductGroupWrapper* wrapper, PMString* error = nullptr) const;
    // Applies to each cell the cell style its cell-style field names in the wrapper's product;
    // throws TBError with the code and text of the first failure.
    void ApplyCellStyleAttribute(ITBProductGroupWrapper* wrapper) const;
    // Deletes, last first, the table rows of the logical row that their delete option asks to
    // collapse; the rows left (0 when the whole row went). A row the host refuses to delete
    // stays.
    virtual int32 CollapseRows() const;

    // Merges each run of the row's cells that starts at a cell whose horizontal merge option
    // is 1 or 2 and goes on to the right over cells of the same row span while their content
    // matches (under the option of the cell before) and each asks to merge itself. The runs
    // are planned first and merged after.
    void ApplyMergeHorizAttribute();
    // Merges the area when the table lets it, the cells after the first emptied first; throws
    // TBError 0x53545 with the area and the host's text when the host refuses.
    void MergeCellsForMergeCellAttrib(const GridArea& area);
    // Splits again the row's merged cells whose horizontal merge option is 1, every cell of
    // such an area getting the first one's text again; a refused split ends it, a refused
    // insert ends that area only.
    void ___UnapplyMergeHorizAttribute();

    // Repeats the row's merged cells on the rows `offset` below: a target inside a merged cell
    // is split first (TBError 0x53544 when the host refuses), and each cell spanning more than
    // one row or column is merged there with its span (0x53545 when the table cannot take it).
    void MergeCells(int32 offset) const;

    // The numbers of the first "{{MERGEfirst,second}}" in the last cell of the row's first
    // table row: true with both, false when that cell is no text cell, is empty, covered by a
    // merged cell or holds no marker. Throws TBError 0x5354C with the cell's text for a marker
    // without "}}", and with the marker for one whose numbers are missing, not numbers or
    // outside 0 to 1000.
    virtual bool16 GetPostPopulationMergeRange(int32& first, int32& second) const;
    // Removes every complete marker from that cell, valid or not.
    virtual void DeleteMergeCommand();

private:
    ITextModel* QueryTextModel() const;
    GridAddress MergeMarkerCell() const;
    // The cell's text without its closing character; throws 0x5353F when the story lacks it.
    WideString MarkerCellText(const GridAddress& cell, int32& start) const;

    InterfacePtr<ITableModel> fTable;
    int32 fRow = 0;
    mutable int32 fNumberOfRows = 0;
};
