#pragma once
// The table options kept as text attributes (see ITBTableAttributeUtils).

#include "ITBTableAttributeUtils.h"
#include "objectmodel/CPMUnknown.h"

class AttributeBossList;
class IAttributeStrand;

class TBTableAttributeUtils : public CPMUnknown<ITBTableAttributeUtils> {
public:
    explicit TBTableAttributeUtils(IPMUnknown* boss);

    bool16 CharacterHasTableAttribute(ITextModel* story, int32 index) override;
    void GetTextRanges2(ITextModel* story, const RangeData& range, K2Vector<RangeData>& ranges) override;
    ITBTablePopulationData* QueryTablePopulationData(ITableModel* table) override;
    int32 GetPopulateWith(ITableModel* table, int32 row) override;
    ErrorCode SetPopulateWith(ITableModel* table, int32 row, int32 populateWith) override;
    int32 GetDeleteRowOption(ITableModel* table, int32 row) override;
    ErrorCode SetDeleteRowOption(ITableModel* table, int32 row, int32 option) override;
    ErrorCode CopyRowOptions(ITableModel* table, int32 fromRow, int32 toRow) override;
    int32 GetDeleteOption(ITableModel* table, int32 column) override;
    ErrorCode SetDeleteOption(ITableModel* table, int32 column, int32 option) override;
    int32 GetWidthOption(ITableModel* table, int32 column) override;
    PMReal GetMinWidthColumnOption(ITableModel* table, int32 column) override;
    PMReal GetMaxWidthColumnOption(ITableModel* table, int32 column) override;
    ErrorCode SetWidthOption(ITableModel* table, int32 column, int32 option) override;
    ErrorCode SetMinWidthColumnOption(ITableModel* table, int32 column, const PMReal& width) override;
    ErrorCode SetMaxWidthColumnOption(ITableModel* table, int32 column, const PMReal& width) override;
    bool16 ShouldCollapseColumn(ITextModel* story, ITableModel* table, int32 column) override;
    bool16 CollapseColumns(ITableModel* table, bool16& tableDeleted) override;
    bool16 ShouldCollapseRow(ITextModel* story, ITableModel* table, int32 row) override;
    bool16 CollapseRows(ITableModel* table, bool16& tableDeleted) override;
    bool16 HandleCollapsing(ITableModel* table) override;
    bool16 ApplyColumnAttributes(ITableModel* table, int32 tableType, const PMReal& tableWidth) override;
    TBTableCellOptions::eMergeOption GetVertMergeOption(ITableModel* table, const GridAddress& cell) override;
    TBTableCellOptions::eMergeOption GetHorizMergeOption(ITableModel* table, const GridAddress& cell) override;
    ErrorCode SetVertMergeOption(ITableModel* table, const GridAddress& cell,
                                 TBTableCellOptions::eMergeOption option) override;
    ErrorCode SetHorizMergeOption(ITableModel* table, const GridAddress& cell,
                                  TBTableCellOptions::eMergeOption option) override;
    void MergeCells(ITableModel* table, RowRange& rows) override;
    ErrorCode ApplyCellColor(ITableModel* table, const GridAddress& cell, const PMString& colour) override;
    ErrorCode ApplyCellStyle(ITableModel* table, const GridAddress& cell, const PMString& cellStyleText,
                             bool16 hostApplyFlag, PMString* error, bool16* remembered, bool16 applyStyleNames,
                             bool16 applyCodes) override;
    ErrorCode ReapplyCellStyle(ITableModel* table, const GridAddress& cell, ITBRecord* record, PMString* error,
                               bool16* remembered) override;
    ErrorCode SetCellStyleFieldName(ITableModel* table, const GridAddress& cell, const PMString& name) override;
    PMString GetCellStyleFieldName(ITableModel* table, const GridAddress& cell) override;
    ErrorCode ApplyCellColor(ITableModel* table, const GridArea& area, const PMString& swatchName) override;
    ErrorCode ApplyCellTint(ITableModel* table, const GridArea& area, const PMReal& tint) override;
    ErrorCode ApplyRememberedStyles(ITableModel* table) override;
    // Sets the stroke weight of the area's lines on `sides` (Tables::ESelectionSides).
    ErrorCode ApplyCellStroke(ITableModel* table, const GridArea& area, int32 sides, const PMReal& weight);

    bool16 IsTableAttributeChar(ITextModel* story, int32 index) override;
    bool16 InsertZeroWidthChar(ITextModel* story, int32 index) override;
    int32 InsertAttributeCharIfNecessary(ITableModel* table, const GridAddress& cell) override;
    void RemoveAllTableAttributes(ITableModel* table, const GridAddress& cell) override;
    bool16 RemoveInvalidTableAttributes(ITableModel* table) override;
    bool16 RemoveTableAttributes(ITableModel* table, const GridArea& area, bool16 skipFirst,
                                 ICommand::Undoability undoability) override;

    // The cell's first attribute character, wherever it stands in the cell; -1 when none.
    int32 GetAttributeCharTextIndex(ITableModel* table, const GridAddress& cell);
    // Where a new attribute character goes: the start of the cell's text; -1 when not found.
    int32 GetBestTextIndexForAttributeChar(ITableModel* table, const GridAddress& cell);
    // One cell or the cells of an area; false when the cell is not in the table or its text
    // cannot be found, or a delete or the move failed.
    bool16 RemoveInvalidTableAttributes(ITableModel* table, const GridAddress& cell);
    bool16 RemoveInvalidTableAttributes(ITableModel* table, const GridArea& area);
    // Deletes the cell's attribute characters one command each; false when a delete failed.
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

private:
    // Moves each merged cell that starts in the column one column right, its text put at the
    // start of its new anchor's, so that deleting the column keeps it.
    ErrorCode PreCollapseColumn(ITableModel* table, ITextModel* story, int32 column);
};
