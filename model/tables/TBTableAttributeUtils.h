#pragma once
// The table options kept on host tables and the operations that depend on them (see
// ITBTableAttributeUtils).

#include "ITBTableAttributeUtils.h"
#include "objectmodel/CPMUnknown.h"

#include <vector>

class AttributeBossList;
class IAttributeStrand;
class ITBXMLParser;

class TBTableAttributeUtils : public CPMUnknown<ITBTableAttributeUtils> {
public:
    explicit TBTableAttributeUtils(IPMUnknown* boss);

    // Keys of the script labels the options and the filter are kept under.
    static const PMString kCellScriptLabelKey;
    static const PMString kColumnScriptLabelKey;
    static const PMString kRowScriptLabelKey;
    static const PMString kTableFilterScriptLabelKey;

    TBTableColumnWidthAttr GetWidthOption(ITableModel* table, int32 column) override;
    ErrorCode SetWidthOption(ITableModel* table, int32 column, TBTableColumnWidthAttr option) override;
    TBTableColumnDeleteAttr GetDeleteOption(ITableModel* table, int32 column) override;
    ErrorCode SetDeleteOption(ITableModel* table, int32 column, TBTableColumnDeleteAttr option) override;
    TBTableColumnAlignAttr GetAlignOption(ITableModel* table, int32 column) override;
    ErrorCode SetAlignOption(ITableModel* table, int32 column, TBTableColumnAlignAttr option) override;
    PMReal GetMinWidthOption(ITableModel* table, int32 column) override;
    PMReal GetMaxWidthOption(ITableModel* table, int32 column) override;
    ErrorCode SetMinWidthColumnOption(ITableModel* table, int32 column, const PMReal& width) override;
    ErrorCode SetMaxWidthColumnOption(ITableModel* table, int32 column, const PMReal& width) override;
    PMString GetFieldSpecifiedWidthFieldNameColumnOption(ITableModel* table, int32 column) override;
    ErrorCode SetFieldSpecifiedWidthFieldNameColumnOption(ITableModel* table, int32 column,
                                                          const PMString& name) override;
    TBTableCellOptions::eMergeOption GetVertMergeOption(ITableModel* table, const GridAddress& cell) override;
    TBTableCellOptions::eMergeOption GetHorizMergeOption(ITableModel* table, const GridAddress& cell) override;
    ErrorCode SetHorizMergeOption(ITableModel* table, const GridAddress& cell,
                                  TBTableCellOptions::eMergeOption option) override;
    ErrorCode SetVertMergeOption(ITableModel* table, const GridAddress& cell,
                                 TBTableCellOptions::eMergeOption option) override;
    ErrorCode ReapplyCellStyle(ITableModel* table, const GridAddress& cell, ITBProductGroupWrapper* wrapper,
                               PMString* error, bool16* remembered) override;
    ErrorCode ReapplyCellStyle(ITableModel* table, const GridAddress& cell, ITBRecord* record, PMString* error,
                               bool16* remembered) override;
    ErrorCode ApplyCellStyle(ITableModel* table, const GridAddress& cell, const PMString& cellStyleText,
                             bool16 hostApplyFlag, PMString* error, bool16* remembered, bool16 applyStyleNames,
                             bool16 applyCodes) override;
    ErrorCode SetCellStyleFieldName(ITableModel* table, const GridAddress& cell, const PMString& name) override;
    PMString GetCellStyleFieldName(ITableModel* table, const GridAddress& cell) override;
    ErrorCode ApplyCellColor(ITableModel* table, const GridAddress& cell, const PMString& swatchName) override;
    ErrorCode ApplyCellColor(ITableModel* table, const GridArea& area, const PMString& swatchName) override;
    ErrorCode ApplyCellTint(ITableModel* table, const GridArea& area, const PMReal& tint) override;
    bool16 GetAllowSingleInstances(ITableModel* table, int32 row) override;
    ErrorCode SetAllowSingleInstance(ITableModel* table, int32 row, bool16 allow) override;
    PMString GetGroupName(ITableModel* table, int32 row) override;
    ErrorCode SetGroupName(ITableModel* table, int32 row, const PMString& name) override;
    TBTableRowOptions::eRowType GetRowType(ITableModel* table, int32 row) override;
    ErrorCode SetRowType(ITableModel* table, int32 row, TBTableRowOptions::eRowType type) override;
    TBTableRowOptions::eDeleteRowOption GetDeleteRowOption(ITableModel* table, int32 row) override;
    ErrorCode SetDeleteRowOption(ITableModel* table, int32 row, TBTableRowOptions::eDeleteRowOption option) override;
    TBTableRowOptions::ePopulateWith GetPopulateWith(ITableModel* table, int32 row) override;
    ErrorCode SetPopulateWith(ITableModel* table, int32 row, TBTableRowOptions::ePopulateWith with) override;
    ITBDSVFilter* QueryTableFilter(ITableModel* table) override;
    ErrorCode SetTableFilter(ITableModel* table, const ITBDSVFilter* filter) override;
    ErrorCode GetMergeVerticalGridAreas(ITableModel* table, RowRange& rows, K2Vector<GridArea>& areas,
                                        PMString* error) override;
    bool16 ApplyFieldSpecifiedColumnWidths(ITableModel* table, ITBProductGroupWrapper* wrapper) override;
    bool16 ApplyFieldSpecifiedColumnWidthsToColumn(ITableModel* table, int32 column,
                                                   ITBProductGroupWrapper* wrapper) override;
    bool16 ShouldCollapseRow(ITextModel* story, ITableModel* table, int32 row) override;
    bool16 ShouldCollapseColumn(ITextModel* story, ITableModel* table, int32 column) override;
    bool16 HandleCollapsing(ITableModel* table) override;
    void MergeCells(ITableModel* table, RowRange& rows) override;
    ITBTablePopulationData* QueryTablePopulationData(ITableModel* table) override;
    bool16 RemoveInvalidTableAttributes(ITableModel* table) override;
    bool16 ReapplyRowAttributes(ITableModel* table, int32 row) override;
    bool16 ReapplyColumnAttributes(ITableModel* table, int32 column) override;
    bool16 CharacterHasTableAttribute(ITextModel* story, int32 index) override;
    bool16 RemoveTableAttributes(ITableModel* table, const GridArea& area, bool16 skipFirst,
                                 ICommand::Undoability undoability) override;
    int32 InsertAttributeCharIfNecessary(ITableModel* table, const GridAddress& cell) override;
    bool16 IsTableAttributeChar(ITextModel* story, int32 index) override;
    bool16 ClearTableAttributes(ITextModel* story, int32 start, int32 length) override;
    void CopyRowOptions(ITableModel* table, const int32& fromRow, const int32& toRow) override;
    void CopyColumnOptions(ITableModel* table, const int32& fromColumn, const int32& toColumn) override;
    void CopyRowOptions(ITableModel* table, const int32& fromRow, const GridAddress& cell) override;
    void CopyColumnOptions(ITableModel* table, const int32& fromColumn, const GridAddress& cell) override;
    void CopyColumnOptions(ITableModel* table, const int32& fromColumn, const GridArea& area) override;
    ErrorCode ApplyRememberedStyles(ITableModel* table) override;
    bool16 ApplyColumnAttributes(ITableModel* table, ITBProductStyle::eTableType tableType,
                                 const PMReal& tableWidth) override;
    void GetTextRanges2(ITextModel* story, const RangeData& range, K2Vector<RangeData>& ranges) override;
    void RemoveAllTableAttributes(ITableModel* table, const GridAddress& cell) override;
    bool16 CollapseRows(ITableModel* table, bool16& tableDeleted) override;
    bool16 InsertZeroWidthChar(ITextModel* story, int32 index) override;

    // Sets the stroke weight of the area's lines on `sides` (Tables::ESelectionSides).
    ErrorCode ApplyCellStroke(ITableModel* table, const GridArea& area, int32 sides, const PMReal& weight);

    // Attribute characters.
    // The cell's first attribute character, wherever it stands in the cell; -1 when none.
    int32 GetAttributeCharTextIndex(ITableModel* table, const GridAddress& cell);
    // The first attribute character of [start, start + length) of the story; -1 when none.
    static int32 FindAttributeChar(ITextModel* story, IAttributeStrand* strand, int32 start, int32 length);
    // Where a new attribute character goes: the start of the cell's text; -1 when not found.
    int32 GetBestTextIndexForAttributeChar(ITableModel* table, const GridAddress& cell);
    // One cell or the cells of an area; false when the cell is not in the table or its text
    // cannot be found, or a delete or the move failed.
    bool16 RemoveInvalidTableAttributes(ITableModel* table, const GridAddress& cell);
    bool16 RemoveInvalidTableAttributes(ITableModel* table, const GridArea& area);
    // Deletes the cell's attribute characters one command each; false when a delete failed
    // or left the character in place.
    bool16 DeleteAttributeFromCell(ITableModel* table, const GridAddress& cell, ICommand::Undoability undoability);
    // The first cell of the area (host order) whose attribute character carries a row (or
    // column) option; `cell` is untouched when none does.
    bool16 FindFirstCellWithRowAttribute(ITableModel* table, const GridArea& area, GridAddress& cell);
    bool16 FindFirstCellWithColumnAttribute(ITableModel* table, const GridArea& area, GridAddress& cell);
    // A copy of the overrides at `index` without the given classes, owned by the caller; nil
    // when there are none.
    AttributeBossList* GetFilteredLocalOverrides(IAttributeStrand* strand, int32 index,
                                                 const K2Vector<ClassID>& classes);

    // The areas option storage writes to: a whole row, a whole column, one cell (a merged
    // cell's area is not its extent).
    GridArea GetRowGridArea(ITableModel* table, int32 row);
    GridArea GetColumnGridArea(ITableModel* table, int32 column);
    GridArea GetCellGridArea(const GridAddress& cell);
    // The key set to the value on every cell of the area, until one fails.
    ErrorCode SetScriptLabel(ITableModel* table, const GridArea& area, const PMString& key, const PMString& value);

    // Option XML of graphic cells.
    // Whether the cell keeps its options as XML: it is a graphic cell.
    bool16 UsingNewAttributeStorage(ITableModel* table, const GridAddress& cell);
    // The record as an option document; the empty text when no parser is there. Throws
    // TBError when its buffers cannot be made.
    template <typename Record>
    PMString GenerateXML(Record record, const char* elementName);
    // The record written into the cells' labels (the whole row, the whole column or one
    // cell); a record that yields no XML leaves the labels as they are.
    void SetNewRowAttributes(ITableModel* table, int32 row, TBTableRowOptions& record);
    void SetNewRowAttributes(ITableModel* table, const GridAddress& cell, TBTableRowOptions& record);
    void SetNewColumnAttributes(ITableModel* table, int32 column, TBTableColumnOptions& record);
    void SetNewColumnAttributes(ITableModel* table, const GridAddress& cell, TBTableColumnOptions& record);
    void SetNewCellAttributes(ITableModel* table, const GridAddress& cell, TBTableCellOptions& record);
    // The first cell's label under the key that parses, as a parser (one reference); nil when
    // none does.
    ITBXMLParser* QueryNewXML(ITableModel* table, const GridAddress& cell, PMString key);
    ITBXMLParser* QueryNewXML(ITableModel* table, const GridArea& area, PMString key);
    // The record from the cells' option XML: true with the caller's record unchanged when
    // there is none, false when the XML is not an option document (the record partly read).
    bool16 GetNewRowAttributes(ITableModel* table, int32 row, TBTableRowOptions& record);
    bool16 GetNewRowAttributes(ITableModel* table, const GridAddress& cell, TBTableRowOptions& record);
    bool16 GetNewColumnAttributes(ITableModel* table, int32 column, TBTableColumnOptions& record);
    bool16 GetNewColumnAttributes(ITableModel* table, const GridAddress& cell, TBTableColumnOptions& record);
    bool16 GetNewCellAttributes(ITableModel* table, const GridAddress& cell, TBTableCellOptions& record);
    // Every option of the row or column, each read as its getter reads it.
    void GetAllRowOptions(ITableModel* table, const int32& row, TBTableRowOptions& record);
    void GetAllColumnOptions(ITableModel* table, const int32& column, TBTableColumnOptions& record);
    // One option written to one cell: into its option XML (0 even when that cannot be read)
    // or onto its attribute character.
    template <class I, typename T>
    ErrorCode ApplyRowOptionToCell(ITableModel* table, const GridAddress& cell, const ClassID& option, T value);
    template <class I, typename T>
    ErrorCode ApplyColumnOptionToCell(ITableModel* table, const GridAddress& cell, const ClassID& option, T value);

    // Collapsing.
    bool16 CollapseColumns(ITableModel* table, bool16& tableDeleted);
    bool16 IsCollapsibleColumn(ITableModel* table, int32 column);
    // Moves each merged cell that starts in the column one column right, its text put at the
    // start of its new anchor's, so that deleting the column keeps it. Throws TBError.
    void PreCollapseColumn(ITableModel* table, int32 column);

    // Merges.
    void MergeCellsHoriz(ITableModel* table, RowRange& rows);
    void MergeCellsVert(ITableModel* table, RowRange& rows);
    // The 1-based columns of the label's "alternatemerge" elements and the 0-based columns
    // (-1 for none) its "verticalmergewhen" headers name. Throws TBError.
    void GetAlternateMergeColumns(ITableModel* table, const PMString& label, K2Vector<int32>& alternate,
                                  K2Vector<int32>& restricted);
    int32 GetColumnNumberForHeaderText(ITableModel* table, const WideString& header);
    void GetMergeVerticalGridAreasForAlternateMerge(ITableModel* table, const RowRange& rows,
                                                    K2Vector<GridArea>& areas, int32 column);
    // Copies one cell onto another; throws TBError 0x53548 when the host refuses.
    void CopyCell(ITableModel* table, const GridAddress& from, const GridAddress& to);

    // The cells of the area in the host's order, each merged cell once, at its anchor.
    std::vector<GridAddress> AnchorCellsOf(ITableModel* table, const GridArea& area);

private:
    // One option of the cells of a row's or column's area: from the first attribute character
    // that carries it, else from the graphic cells' record (`readRecord`), else from a label of
    // an older document; `fallback` when none holds it.
    template <class I, typename T, typename Record, typename ReadRecord>
    T GetBandOption(ITableModel* table, const GridArea& area, const PMString& key, const ClassID& option, T fallback,
                    ReadRecord readRecord);
    // One row or column option (`Record` the record type) written to one cell.
    template <class I, typename Record, typename T>
    ErrorCode ApplyBandOptionToCell(ITableModel* table, const GridAddress& cell, const ClassID& option, T value);
    // One option of the row, the column or the cell, in the storage that holds it; `fallback`
    // when none does.
    template <class I, typename T>
    T GetRowOption(ITableModel* table, int32 row, const ClassID& option, T fallback);
    template <class I, typename T>
    T GetColumnOption(ITableModel* table, int32 column, const ClassID& option, T fallback);
    template <class I, typename T>
    T GetCellOption(ITableModel* table, const GridAddress& cell, const ClassID& option, T fallback);
    template <class I, typename T>
    ErrorCode ApplyRowOption(ITableModel* table, const int32& row, const ClassID& option, T value);
    template <class I, typename T>
    ErrorCode ApplyColumnOption(ITableModel* table, const int32& column, const ClassID& option, T value);
    template <class I, typename T>
    ErrorCode ApplyCellOption(ITableModel* table, const GridAddress& cell, const ClassID& option, T value);
    template <class I, typename T>
    int32 GetOptionFromCell(ITableModel* table, const GridAddress& cell, const ClassID& option, T& value);
    template <class I, typename T>
    ErrorCode OldApplyOptionToCell(ITableModel* table, const GridAddress& cell, const ClassID& option, T value);
    // The option's attribute on the cell's attribute character (one reference), the strand's
    // own object for reading only; nil when none.
    IPMUnknown* QueryAttribute(ITableModel* table, const GridAddress& cell, const ClassID& option, const PMIID& iid);
    // The same with the table's story and its character strand already found.
    IPMUnknown* QueryAttribute(ITableModel* table, ITextModel* story, IAttributeStrand* strand, const GridAddress& cell,
                               const ClassID& option, const PMIID& iid);
};
