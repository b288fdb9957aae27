#pragma once
// The system's HTML table (see ITBHTMLTable): rows held by reference, cells by value.

#include "ITBHTMLTable.h"
#include "TBHTMLTableShape.h"
#include "TBRefCountedList.h"
#include "TTBRefCountedObject.h"

#include <string>
#include <utility>

class ITBRecord;

// The name of the script function the row sort in progress compares by: the table's sort
// function, set when its sort starts. Empty when the system starts.
extern std::string gSortFunctionName;

class TBHTMLTable : public TTBRefCountedObject<ITBHTMLTable> {
public:
    TBHTMLTable() = default;
    ~TBHTMLTable() override;
    TBHTMLTable(const TBHTMLTable&) = delete;
    TBHTMLTable& operator=(const TBHTMLTable&) = delete;

    void Clear() override;
    int32 GetRowCount() const override { return fRows.Length(); }
    int32 GetColCount() const override;
    int32 PopTable(const PMString& markup, bool16 skipOuter) override;
    TBHTMLTableRow* GetRow(int32 row) override;
    Cell& GetCell(int32 column, int32 row) override;
    void RemoveEmptyColumns() override;
    void RemoveEmptyColumnsIfFlagged() override;
    void RemoveColumn(int32 column) override;
    void RemoveRow(int32 row) override;
    void CopyColumn(int32 from, int32 to) override;
    void SquareUp() override;
    int32 InsertRows(int32 after, int32 count) override;
    int32 InsertCols(int32 after, int32 count) override;
    const PMString& GetTableStyle() const override { return fTableStyle; }
    void SetTableStyle(const PMString& style) override { fTableStyle = style; }
    const PMString& GetScriptLabel() const override { return fScriptLabel; }
    void SetScriptLabel(const PMString& label) override { fScriptLabel = label; }
    K2Vector<TBTableColumnOptions> GetColumnOptions() const override { return fColumnOptions; }
    void SetColumnOptions(const K2Vector<TBTableColumnOptions>& options) override { fColumnOptions = options; }
    void SetHeaderRowCount(int32 count) override;
    void SetFooterRowCount(int32 count) override;
    void GetHeaderBodyCount(int32& header, int32& body, int32& footer) const override;
    int32 GetHeaderRowColumnData(int32 column, PMString& name) override;
    void SetLinkedObject(IPMUnknown* object) override;
    IPMUnknown* GetLinkedObject() const override { return fLinkedObject; }
    int32 InitRowsCols(int32 lastRow, int32 cellsPerRow) override;
    void SetGridLimits(int32 rows, int32 columns) override;
    bool16 WasCut() const override { return fCut ? kTrue : kFalse; }
    PMReal GetTableWidth() const override { return fTableWidth; }
    void SetTableWidth(const PMReal& width) override { fTableWidth = width; }
    int32 GetColumnSizing() const override { return fColumnSizing; }
    void SetColumnSizing(int32 sizing) override { fColumnSizing = sizing; }
    const Cell* PeekCell(int32 column, int32 row) const override;
    void AddRowsThrough(int32 row) override;
    void SetSortLanguage(ILanguage* language) override;
    void SetSortType(const PMString& type) override { fSortType = type; }
    const PMString& GetSortType() const override { return fSortType; }
    void SetSortAscending(bool16 ascending) override { fSortAscending = ascending ? kTrue : kFalse; }
    void SetSortFunction(const PMString& name) override { fSortFunction = name; }
    const PMString& GetSortFunction() const override { return fSortFunction; }
    void SetPopulationData(ITBTablePopulationData* data) override;
    ITBTablePopulationData* GetPopulationData() const override { return fPopulationData; }
    void SortRowsByColumns(int32 first, int32 end, const K2Vector<int32>& columns,
                           const K2Vector<PMString>& types) override;
    void SortColumnsByRow(int32 row, int32 first, int32 end) override;
    void _SortRowsCustom(int32 first, int32 last, int32 column, const K2Vector<PMString>* values) override;
    bool16 ExportToCSV(const PMString& path, PMString& error) override;
    bool16 ExportToXML(const PMString& name) override;
    bool16 ExportToExcel(const PMString& path, PMString& error) override;

    bool16 Insert(ITextModel* story, int32 index, ITBProject* project, ITBRecord* record,
                  ITBFieldDefinition* definition) override;
    int32 FillTable(ITBProject* project, ITBRecord* record, ITBFieldDefinition* definition, ITableModel* table,
                    int32 sizing, bool16 skipHeader, bool16 skipFooter, int32 firstColumn,
                    bool16 applyColumnAttributes) override;
    int32 MakeTablesCompatible(ITableModel* table, bool16 keepHeader, bool16 keepFooter, int32 firstColumn) override;
    int32 PopTable(ITableModel* table) override;
    ITBRecord* QueryRecordForRow(int32 row, int32 column) override;
    void ApplyCellFormattingOptions(ITBProject* project, ITBRecord* record, ITBFieldDefinition* definition,
                                    ITableModel* table, const GridAddress& address, Cell& cell, int32 row) override;

    // Host columns as many as the HTML columns, the columns ordered by INDEX (stably; the
    // others after them from 100 on) and `firstColumn` - 1 empty columns in front.
    int32 MarryHTMLColumnsWithTableColumns(ITableModel* table, int16 firstColumn);
    // The host's footer rows as many as this table's. 0, or 2 without table commands.
    int32 UpdateFooter(ITableModel* table);
    // Each of these answers the number of host steps that failed.
    int32 SetColumnWidths(ITableModel* table);
    int32 SetRowHeights(ITableModel* table);
    int32 AutoSizeTable(ITableModel* table);
    int32 ApplyTabrovaAttrs(ITableModel* table);
    // A WIDTH text over `tableWidth`: a percentage above 0 up to 500, or a measure above 0
    // and below 500 pt; -1 for anything else.
    static PMReal ComputeColumnWidth(const PMString& text, const PMReal& tableWidth, ITableModel* table);
    static PMString GetCellText(ITableModel* table, const GridAddress& address);

    // Tags arrive whole, from "<" to ">", and the text between tags as one token; nothing
    // is decoded or removed.
    static void HTMLTokenizer(const PMString& text, K2Vector<PMString>& tokens);
    // `prefix` is upper case; the token matches it in any case ("<TR" matches "<tr>").
    static bool16 StartsWith(const PMString& token, const char16_t* prefix);
    // Attribute text into (key, value) pairs; only double quotes delimit values, and white
    // space right after the "=" ends the pair with an empty value.
    static void ParseTagsParams(const PMString& attributes, K2Vector<std::pair<PMString, PMString>>& pairs);
    // A cell tag's attributes into `cell`: spans (bounded), style, width, height, merges,
    // deletion, index, vertical alignment and rotation.
    static void ExtractCell(const PMString& attributes, Cell& cell);

    // The most cells the spans of one PopTable make: the cells they cover and the free ones
    // that rows below need before them. Markup comes from data, and a span of a few bytes
    // would otherwise make its whole grid of cells; a span past what is left ends at the
    // rows it can still make, and WasCut answers true.
    static constexpr int32 kMostSpannedCells = 1 << 17;

    // The first column at or after `column` whose cell in `row` is still free.
    int32 GetNextFreeCell(int32 column, int32 row);
    void InsertColumn(int32 index);
    void AppendColumn();
    int32 CopyRow(int32 from, int32 to);
    void StipCellWhiteSpace();
    void MarkRowAsHidden(int32 row);
    void MarkColAsHidden(int32 column);
    // Runs `cleansing` (cleansing options text) over every cell text for `record`.
    void ApplyCleansing(ITBRecord* record, const PMString& cleansing);

private:
    // The widest row, by a walk over every row.
    int32 WalkColCount() const;
    // Every row joins the table's shape when it comes in and leaves it when it goes.
    void AppendRow(TBHTMLTableRow* row, int32 after);
    void ReleaseRows();
    void RemoveEmptyColumns(bool flaggedOnly);
    // Rows [first, end) by the script function gSortFunctionName.
    void SortRowsByScript(int32 first, int32 end, const K2Vector<int32>& columns);
    // Narrows a span (rows first) to the cells the budget has left, taking them from it.
    void FitSpanToBudget(int32 column, int32 row, int32& colSpan, int32& rowSpan);
    // Writes the open cell and the cells its spans cover.
    void CloseCell(int32 column, int32 row, int32 colSpan, int32 rowSpan, const PMString& text, bool header,
                   bool footer);

    K2Vector<TBTableColumnOptions> fColumnOptions;
    TBRefCountedList<TBHTMLTableRow> fRows;
    // Found again by GetColCount after a change that can have narrowed the widest row.
    mutable TBHTMLTableShape fShape;
    PMString fTableStyle;
    PMString fScriptLabel;
    int32 fColumnSizing = kColumnsFixed;
    PMReal fTableWidth = 0.0;
    IPMUnknown* fLinkedObject = nullptr;
    int32 fMaxRows = kDefaultMaxRows;
    int32 fMaxColumns = kDefaultMaxColumns;
    int32 fSpannedCellsLeft = kMostSpannedCells;
    bool fCut = false;
    ILanguage* fSortLanguage = nullptr;  // counted
    PMString fSortType;
    PMString fSortFunction;
    ITBTablePopulationData* fPopulationData = nullptr;  // counted
    bool16 fSortAscending = kTrue;
};
