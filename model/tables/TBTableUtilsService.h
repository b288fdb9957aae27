#pragma once
// The table utilities as the stateless service on the utility boss (ITBTableUtils), for code
// outside this subsystem. The work is TBTableUtils's.

#include "ITBTableUtils.h"
#include "objectmodel/CPMUnknown.h"

class TBTableUtilsService : public CPMUnknown<ITBTableUtils> {
public:
    explicit TBTableUtilsService(IPMUnknown* boss) : CPMUnknown<ITBTableUtils>(boss) {}

    bool16 ApplyTableStyle(ITableModel* table, const PMString& name) override;
    void UnmergeCells(ITableModel* table, int16 header, int16 body, int16 footer) const override;
    PMReal GetTableWidth(ITableModel* table) const override;
    int32 ApplyBlockAlign(ITableModel* table) const override;
    int32 ApplyBlockAlignmentToTablesInRange(ITextModel* story, int32 start, int32 length) const override;
    int32 ApplyBlockAlignmentToTablesInRangeProcessHierarchy(IHierarchy* item) const override;
    PMString GetTablesScriptLabel(ITableModel* table) const override;
    void JustifyTables(ITextModel* story, int32 start, int32 length, int16 justifyLastFrame) const override;
    ITableModel* QueryTablePos(ITextModel* story, int32 index, int32& column, int32& row) const override;
    bool16 GetCellTextRange(ITableModel* table, const GridAddress& cell, RangeData& range) const override;
    int32 ResizeColumnToFitContent(ITableModel* table, int32 column, int16 wideFrame) const override;
    bool16 GetCellTextModelStartAndLength(ITableModel* table, const GridAddress& cell, int32& start,
                                          int32& length) const override;
    int32 GetWidestTextInColumn(ITableModel* table, int32 column, PMReal& widest, PMReal& widestWithOffset,
                                int16& hasLines, int16 addInsets, int16 includeHeaders, int16 wideFrame) const override;
    int32 TurnOffBottomRowStrokes(ITableModel* table) const override;
    int32 TurnOffBottomRowStroke(ITableModel* table, int32 row) const override;
    int32 ApplyCellVerticalJustification(ITableModel* table, const GridAddress& cell, int32 justification) const override;
    int32 ApplyCellRotation(ITableModel* table, const GridAddress& cell, const PMReal& angle) const override;
    bool16 ContainsOnlyWhitespace(ITextModel* story, int32 start, int32 length) const override;
    PMString GetCellScriptLabel(ITableModel* table, const GridAddress& cell) const override;
    PMString GetCellScriptLabel(ITableModel* table, const GridAddress& cell, const PMString& key) const override;
    int32 SetCellScriptLabel(ITableModel* table, const GridAddress& cell, const PMString& label) const override;
    int32 SetCellScriptLabel(ITableModel* table, const GridAddress& cell, const PMString& key,
                             const PMString& value) const override;
    int32 SetScriptLabel(ITableModel* table, const GridArea& area, const PMString& key,
                         const PMString& value) const override;
    int32 GetCellTextWidth(ITableModel* table, GridAddress& cell, PMReal& width) const override;
    int32 TurnOffOuterStrokes(ITableModel* table) const override;
    int32 TurnOffColumnVerticalStrokes(ITableModel* table, int32 row) const override;
    int32 SetHeaderRowCount(ITableModel* table, int32 count) const override;
    int32 SetBodyRowCount(ITableModel* table, int32 count) const override;
    int32 SetFooterRowCount(ITableModel* table, int32 count) const override;
    int32 SetCellStrokeSwatch(ITableModel* table, const PMString& swatch, GridArea area, int32 sides) const override;
    int32 SetCellStrokeTint(ITableModel* table, PMReal tint, GridArea area, int32 sides) const override;
    PMRect GetRowRectFromTextIndex(ITextModel* story, int32 index) const override;
    bool16 BodyContainsTags(ITableModel* table) const override;
    int32 ApplyRowMinimumHeight(ITableModel* table, const RowRange& rows, const PMReal& height) const override;
    bool16 CheckContentMatchForMerge(ITableModel* table, const GridAddress& first, const GridAddress& second,
                                     TBTableCellOptions::eMergeOption& option) const override;
    int32 PrepareAreaForMerge(ITableModel* table, const GridArea& area) const override;
    bool16 ContainsGraphicCell(ITableModel* table, const GridAddress& cell) const override;
    int32 ReapplyPictureOptionsToGraphicCell(ITableModel* table, const GridAddress& cell) const override;
    int32 SetTableScriptLabel(ITableModel* table, const PMString& value, const PMString& key) const override;
    bool16 CallTagProcessor(ITableModel* table, ITBTagProcessor* processor, GridArea* area,
                            GridAddress* current) const override;
    int32 ApplyRowExactHeight(ITableModel* table, const RowRange& rows, const PMReal& height) const override;
    int32 ApplyRowKeepWithNext(ITableModel* table, const RowRange& rows, int16 keep) const override;
    int32 DuplicateRowRange(ITableModel* table, const RowRange& rows, PMString& message) const override;
    int32 DuplicateColumnRange(ITableModel* table, const ColRange& columns, PMString& message) const override;
    ITextModel* QueryTextModel(ITableModel* table) const override;
    int32 GetWidestTextInColumn_OLD(ITableModel* table, int32 column, PMReal& widest, PMReal& widestWithOffset,
                                    int16& hasLines, int16 addInsets, int16 includeHeaders,
                                    int16 wideFrame) const override;
    int32 InsertTableInClipboard(ITextModel* story, const RangeData& range,
                                 ITBProductGroupWrapper* wrapper) const override;
    int32 ExtractTableFromClipboard(ITextModel* story, const RangeData& range, ITBHTMLTable& table) const override;
    int32 ExtractTableFromClipboard(ITableModel* host, ITBHTMLTable& table) const override;
    bool16 IsMatrixTable(ITableModel* table) const override;
    bool16 ApplyCellStylesFromTableStyle(ITableModel* table, UID tableStyle) override;
    int32 SetCellStrokeWeight(ITableModel* table, const PMReal& weight, const GridArea& area,
                              int32 sides) const override;
    int32 ApplyColumnWidth(ITableModel* table, int32 first, int32 count, const PMReal& width) const override;
    int32 GetAnchorIndex(ITableModel* table) const override;
};
