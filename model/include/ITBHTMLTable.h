#pragma once
// The system's own in-memory table, taken from table markup in field content, from a host
// table, from the clipboard or built by scripts and tabular data: rows of cells addressed
// (column, row), with the table's style, script label, column options and a linked host
// object. Reading a cell beyond the table's size grows the table to hold it.

#include "ITBRefCountedObject.h"
#include "TBHTMLTableCell.h"
#include "TBHTMLTableRow.h"
#include "TBTableColumnOptions.h"
#include "base/K2Vector.h"
#include "base/PMReal.h"
#include "base/PMString.h"

class IPMUnknown;

class ITableModel;
class ITBFieldDefinition;
class ITBProject;
class ITBRecord;
class ITextModel;
class ILanguage;
class ITBTablePopulationData;
class GridAddress;

class ITBHTMLTable : public ITBRefCountedObject {
public:
    using Cell = TBHTMLTableCell;

    // Table width 0, table style empty, no rows, column sizing 0; the script label, column
    // options and linked object stay.
    virtual void Clear() = 0;
    virtual int32 GetRowCount() const = 0;
    // The largest, over all rows, of the row's cell count plus its last cell's column
    // span minus 1; an empty row counts 0.
    virtual int32 GetColCount() const = 0;
    // Parses table markup into the table, appending to what it holds; the markup is not
    // changed. With `skipOuter` the markup starts with the table's own opening tag;
    // without it that tag opens a nested table, whose markup goes to the cell text.
    // Cells keep their markup and character entities as written. Answers 1.
    virtual int32 PopTable(const PMString& markup, bool16 skipOuter) = 0;
    // The row, appending empty rows until it exists (negative indexes are held to 0).
    virtual TBHTMLTableRow* GetRow(int32 row) = 0;
    virtual Cell& GetCell(int32 column, int32 row) = 0;
    // Removes each column, last to first, whose cells other than header cells are all empty.
    virtual void RemoveEmptyColumns() = 0;
    // As RemoveEmptyColumns, only for columns whose cell in row 0 says delete="ifempty"
    // (white space counts as empty).
    virtual void RemoveEmptyColumnsIfFlagged() = 0;
    virtual void RemoveColumn(int32 column) = 0;
    virtual void RemoveRow(int32 row) = 0;
    virtual void CopyColumn(int32 from, int32 to) = 0;
    // Every row gets GetColCount cells.
    virtual void SquareUp() = 0;
    // `count` empty rows, each directly after row `after` (-1 inserts at the front).
    virtual int32 InsertRows(int32 after, int32 count) = 0;
    virtual int32 InsertCols(int32 after, int32 count) = 0;
    virtual const PMString& GetTableStyle() const = 0;
    virtual void SetTableStyle(const PMString& style) = 0;
    virtual const PMString& GetScriptLabel() const = 0;
    virtual void SetScriptLabel(const PMString& label) = 0;
    // A copy.
    virtual K2Vector<TBTableColumnOptions> GetColumnOptions() const = 0;
    virtual void SetColumnOptions(const K2Vector<TBTableColumnOptions>& options) = 0;
    // Rows below `count` become header rows, the others not.
    virtual void SetHeaderRowCount(int32 count) = 0;
    // The last `count` rows become footer rows, the others not.
    virtual void SetFooterRowCount(int32 count) = 0;
    // Header, body and footer rows as a host table would take them: header rows after a
    // body row are body rows, and footer rows count only in a table with header rows.
    virtual void GetHeaderBodyCount(int32& header, int32& body, int32& footer) const = 0;
    // "cell<column + 1>", or the text of the column's header cell in row 0 (answer 1).
    virtual int32 GetHeaderRowColumnData(int32 column, PMString& name) = 0;
    // One host reference held; nil when none.
    virtual void SetLinkedObject(IPMUnknown* object) = 0;
    virtual IPMUnknown* GetLinkedObject() const = 0;
    // Appends rows of `cellsPerRow` default cells until row `lastRow` exists; the row count.
    virtual int32 InitRowsCols(int32 lastRow, int32 cellsPerRow) = 0;

    // ---- Host tables
    // A new host table at `index` of the story, as wide as the table width (or the frame
    // holding the index, or the story's last frame), with the header, body and footer rows
    // GetHeaderBodyCount gives, filled from the cells: one undo step. False, with nothing
    // changed, for a table without rows or columns, a story without frames or a host refusal.
    // The fill reads the field specifiers of the cells from `record` of `project` (each may be
    // nil: the cells' text as it stands).
    virtual bool16 Insert(ITextModel* story, int32 index, ITBProject* project, ITBRecord* record,
                          ITBFieldDefinition* definition) = 0;
    // Writes the cells into `table` with their sizes, options, styles, formats and merges.
    // Every step is tried; the result counts the host steps that failed (0: all done).
    // `firstColumn` is 1-based (0 or 1: all); project, record and definition may be nil.
    virtual int32 FillTable(ITBProject* project, ITBRecord* record, ITBFieldDefinition* definition, ITableModel* table,
                            int32 sizing, bool16 skipHeader, bool16 skipFooter, int32 firstColumn,
                            bool16 applyColumnAttributes) = 0;
    // Shapes this table and the host table for FillTable: columns matched by INDEX and
    // moved right to `firstColumn`, host sections sized to the HTML table's, or the host's
    // header and footer rows kept (their cells left empty here). 0.
    virtual int32 MakeTablesCompatible(ITableModel* table, bool16 keepHeader, bool16 keepFooter, int32 firstColumn) = 0;
    // The host table's cell texts into the cells at the same places; other cell fields stay. 1.
    virtual int32 PopTable(ITableModel* table) = 0;
    // Row `row` as a record of fields named by the header rows ("Col n" where they are empty),
    // plus "CELLCONTENT" for `column` (-1: none) and "ROWINDEX"; one reference for the caller.
    virtual ITBRecord* QueryRecordForRow(int32 row, int32 column) = 0;
    // The cleansing, format and cell style command of the host cell's script label, applied to
    // `cell`. The cell's own text is data and runs as no command.
    virtual void ApplyCellFormattingOptions(ITBProject* project, ITBRecord* record, ITBFieldDefinition* definition,
                                            ITableModel* table, const GridAddress& address, Cell& cell, int32 row) = 0;

    // The most rows and columns PopTable lays out, spans included: markup comes from data,
    // and a span of thousands would otherwise allocate its whole grid. Cells past them are
    // left out and WasCut answers true until the next PopTable.
    static constexpr int32 kDefaultMaxRows = 10000;
    static constexpr int32 kDefaultMaxColumns = 256;
    virtual void SetGridLimits(int32 rows, int32 columns) = 0;
    virtual bool16 WasCut() const = 0;

    // ---- What HTML field content says of the table beyond its cells.
    // How the columns of a host table made from the table are sized.
    enum eColumnSizing : int32 { kColumnsFixed = 0, kColumnsAuto = 1, kColumnsAutoMax = 2 };
    // The width the markup gives the table (points); 0 when it gives none.
    virtual PMReal GetTableWidth() const = 0;
    virtual void SetTableWidth(const PMReal& width) = 0;
    virtual int32 GetColumnSizing() const = 0;
    virtual void SetColumnSizing(int32 sizing) = 0;
    // The cell at `column` of `row` when the table holds one; nil otherwise (nothing is made).
    virtual const Cell* PeekCell(int32 column, int32 row) const = 0;
    // Appends empty rows until `row` exists.
    virtual void AddRowsThrough(int32 row) = 0;

    // Sorting. A sort type starting "numeric" compares numbers, "alpha" texts (by the sort
    // language when there is one, else without regard to case); a "-" in it sorts
    // descending. Texts equal by the comparison go on to the next column, and numbers that
    // do not read sort last. Any other type names a global function of the running script
    // that answers whether its first text sorts first (a "-" at the end reverses it); with a
    // sort function set, that function alone decides. A script comparison that fails throws
    // TBError and the rows stay as they were. Sorts do not nest: one started while another
    // runs throws TBError.
    virtual void SetSortLanguage(ILanguage* language) = 0;
    virtual void SetSortType(const PMString& type) = 0;
    virtual const PMString& GetSortType() const = 0;
    virtual void SetSortAscending(bool16 ascending) = 0;
    virtual void SetSortFunction(const PMString& name) = 0;
    virtual const PMString& GetSortFunction() const = 0;
    // Rows [first, end) by the columns in priority order, each with its type; with a sort
    // function, the first column whose texts differ decides.
    virtual void SortRowsByColumns(int32 first, int32 end, const K2Vector<int32>& columns,
                                   const K2Vector<PMString>& types) = 0;
    // Columns [first, end) by the cells of `row`, every row following; a numeric sort type
    // runs from the largest value when ascending is set, a text one from A.
    virtual void SortColumnsByRow(int32 row, int32 first, int32 end) = 0;
    // Rows first to last (inclusive) by where their text in `column` stands in `values`. A
    // text not in the list throws TBError 1 naming it, and no row moves.
    virtual void _SortRowsCustom(int32 first, int32 last, int32 column, const K2Vector<PMString>* values) = 0;

    // Every cell as CSV: text in double quotes (inner ones doubled), nothing for an empty
    // cell, "\r\n" after each row, UTF-8 without a byte-order mark. False, with `error`
    // the translated failure text, when there is nothing to write or the file cannot be.
    virtual bool16 ExportToCSV(const PMString& path, PMString& error) = 0;
    // A report document titled `name`: an entry per row of non-header cells, a key/value
    // per cell keyed by its column's header text (with its cell style), written into the
    // workspace's reports folder. Whether it was written.
    virtual bool16 ExportToXML(const PMString& name) = 0;
    // A workbook through the data provider registered as "Excel". False, with `error`, when
    // that provider is missing or cannot write it.
    virtual bool16 ExportToExcel(const PMString& path, PMString& error) = 0;

    // How a host table made from this one is populated later (its update strategy); one
    // reference held, nil when none. A copy of the cells does not take it.
    virtual void SetPopulationData(ITBTablePopulationData* data) = 0;
    virtual ITBTablePopulationData* GetPopulationData() const = 0;
    // The most rows and columns a cell of the markup may span: spans come from data.
    // Zero or less is 1.
    static constexpr int32 kMaxColSpan = 1000;
    static constexpr int32 kMaxRowSpan = 65534;
    // "CONTENTMATCH" 1, "POPULATEDCONTENTMATCH" 2, anything else 0 (exact comparison).
    static int32 GetMergeOption(const PMString& value)
    {
        if (value == PMString("CONTENTMATCH")) return 1;
        if (value == PMString("POPULATEDCONTENTMATCH")) return 2;
        return 0;
    }
};
