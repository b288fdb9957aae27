#pragma once
// The table utilities service, on the utility boss: the host-level table chores of the
// subsystems that build, fill and rework host tables (row sections, block alignment, cell
// text positions and measuring, strokes, script labels of tables and cells, merges, row
// heights and duplicated rows). Stateless; every change goes through host commands inside
// the caller's command sequence. Results are host error codes (0 success, 1 for a missing
// host object); after a failing host command the global error code goes back to success and
// the failure travels in the result.
//
// The operations come in the order of the service's table; those of it not offered yet
// (matrix tables beyond telling one) are still to come.

#include "TBID.h"
#include "TBTableCellOptions.h"
#include "base/GridAddress.h"
#include "base/GridArea.h"
#include "base/PMReal.h"
#include "base/PMRect.h"
#include "base/PMString.h"
#include "base/RangeData.h"
#include "base/TableTypes.h"
#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"

class IHierarchy;
class ITBHTMLTable;
class ITBProductGroupWrapper;
class ITableModel;
class ITBTagProcessor;
class ITextModel;

class ITBTableUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBTABLEUTILS;

    // Gives the table the document's table style of that name, the cells' overrides and cell
    // styles cleared, then the cell styles of its body, header, footer, first and last
    // column; false, the table unchanged, when the name is empty or no style has it.
    virtual bool16 ApplyTableStyle(ITableModel* table, const PMString& name) = 0;
    // Splits the merged cells anchored in the sections whose flag is set.
    virtual void UnmergeCells(ITableModel* table, int16 header, int16 body, int16 footer) const = 0;
    virtual PMReal GetTableWidth(ITableModel* table) const = 0;
    // Centres every block-aligned column's body text with left and right insets.
    virtual int32 ApplyBlockAlign(ITableModel* table) const = 0;
    // Block alignment of the tables anchored in the story range and, through inline and
    // anchored frames, of their stories' tables.
    virtual int32 ApplyBlockAlignmentToTablesInRange(ITextModel* story, int32 start, int32 length) const = 0;
    virtual int32 ApplyBlockAlignmentToTablesInRangeProcessHierarchy(IHierarchy* item) const = 0;
    // The table's label text; empty when none.
    virtual PMString GetTablesScriptLabel(ITableModel* table) const = 0;
    // The justification rows of the tables anchored in the story range grow so that the
    // tables fill the frames they start in (the last frame's with `justifyLastFrame`).
    virtual void JustifyTables(ITextModel* story, int32 start, int32 length, int16 justifyLastFrame) const = 0;
    // The table holding the story index in one of its cells (one reference for the caller),
    // with the cell's column and row; nil outside tables, the outputs unchanged.
    virtual ITableModel* QueryTablePos(ITextModel* story, int32 index, int32& column, int32& row) const = 0;
    // The cell's text in the table's story, its closing character included; false for an
    // invalid cell.
    virtual bool16 GetCellTextRange(ITableModel* table, const GridAddress& cell, RangeData& range) const = 0;
    // Makes the column as wide as its widest header or body text with the cells' insets.
    virtual int32 ResizeColumnToFitContent(ITableModel* table, int32 column, int16 wideFrame) const = 0;
    // Where the cell's text lies in the table's story, its closing character included.
    virtual bool16 GetCellTextModelStartAndLength(ITableModel* table, const GridAddress& cell, int32& start,
                                                  int32& length) const = 0;
    // The widest body (and, with `includeHeaders`, header) text of the column; always 0.
    virtual int32 GetWidestTextInColumn(ITableModel* table, int32 column, PMReal& widest, PMReal& widestWithOffset,
                                        int16& hasLines, int16 addInsets, int16 includeHeaders,
                                        int16 wideFrame) const = 0;
    // Strokes taken away (weight 0): the bottom one of a body row; those of the last body row
    // in every frame the table runs through and of its last body row; the body's outer left
    // and right ones; the lines between the columns the cells anchored in `row` span, from
    // that row down. The first failure's code, or 0.
    virtual int32 TurnOffBottomRowStrokes(ITableModel* table) const = 0;
    virtual int32 TurnOffBottomRowStroke(ITableModel* table, int32 row) const = 0;
    // An ITableCellAttributes::eVerticalJustification.
    virtual int32 ApplyCellVerticalJustification(ITableModel* table, const GridAddress& cell,
                                                 int32 justification) const = 0;
    // Turns the cell's text by the angle in degrees.
    virtual int32 ApplyCellRotation(ITableModel* table, const GridAddress& cell, const PMReal& angle) const = 0;
    virtual bool16 ContainsOnlyWhitespace(ITextModel* story, int32 start, int32 length) const = 0;
    // A cell's label text, or its value under `key`; empty when it has none.
    virtual PMString GetCellScriptLabel(ITableModel* table, const GridAddress& cell) const = 0;
    virtual PMString GetCellScriptLabel(ITableModel* table, const GridAddress& cell, const PMString& key) const = 0;
    virtual int32 SetCellScriptLabel(ITableModel* table, const GridAddress& cell, const PMString& label) const = 0;
    virtual int32 SetCellScriptLabel(ITableModel* table, const GridAddress& cell, const PMString& key,
                                     const PMString& value) const = 0;
    // Every cell of the area, until one fails.
    virtual int32 SetScriptLabel(ITableModel* table, const GridArea& area, const PMString& key,
                                 const PMString& value) const = 0;
    virtual int32 TurnOffOuterStrokes(ITableModel* table) const = 0;
    virtual int32 TurnOffColumnVerticalStrokes(ITableModel* table, int32 row) const = 0;
    // The widest line of the cell's text in a frame 720 points wide; always 0.
    virtual int32 GetCellTextWidth(ITableModel* table, GridAddress& cell, PMReal& width) const = 0;
    // Sections grow by copies of their rows (the body by copies of its own rows in turn) and
    // shrink from their end; SetBodyRowCount(0) is 1 and changes nothing.
    virtual int32 SetHeaderRowCount(ITableModel* table, int32 count) const = 0;
    virtual int32 SetBodyRowCount(ITableModel* table, int32 count) const = 0;
    virtual int32 SetFooterRowCount(ITableModel* table, int32 count) const = 0;
    // Colour (a swatch name or colour value) or tint of the lines of `area` that `sides`
    // (Tables::ESelectionSides) names.
    virtual int32 SetCellStrokeSwatch(ITableModel* table, const PMString& swatch, GridArea area, int32 sides) const = 0;
    virtual int32 SetCellStrokeTint(ITableModel* table, PMReal tint, GridArea area, int32 sides) const = 0;
    // The band of the row holding the story index across the frame showing it, in the
    // frame's inner space; (0, 0, -1, -1) outside tables.
    virtual PMRect GetRowRectFromTextIndex(ITextModel* story, int32 index) const = 0;
    // Whether a body cell's text holds a field marker.
    virtual bool16 BodyContainsTags(ITableModel* table) const = 0;
    virtual int32 ApplyRowMinimumHeight(ITableModel* table, const RowRange& rows, const PMReal& height) const = 0;
    virtual bool16 CheckContentMatchForMerge(ITableModel* table, const GridAddress& first, const GridAddress& second,
                                             TBTableCellOptions::eMergeOption& option) const = 0;
    // Empties every cell of the area but its first.
    virtual int32 PrepareAreaForMerge(ITableModel* table, const GridArea& area) const = 0;
    // Whether the cell is a graphic cell holding a frame.
    virtual bool16 ContainsGraphicCell(ITableModel* table, const GridAddress& cell) const = 0;
    // Fits the picture of the graphic cell's frame again by the picture options of the field
    // its tag names: 0 (also for an untagged frame or one whose record is gone, and for a cell
    // without a frame); 1 when the frame holds no content.
    virtual int32 ReapplyPictureOptionsToGraphicCell(ITableModel* table, const GridAddress& cell) const = 0;
    // Note the order: the value before the key.
    virtual int32 SetTableScriptLabel(ITableModel* table, const PMString& value, const PMString& key) const = 0;
    // Walks the anchors of `area` with the processor: each text cell's range, each graphic
    // cell's page item (tagged or not) as an adorned frame; `current`, when given, names the
    // cell being walked. Without an area the processor's ProcessTable comes first and the
    // walk covers the body rows. False without the table's story or when the processor stops.
    virtual bool16 CallTagProcessor(ITableModel* table, ITBTagProcessor* processor, GridArea* area,
                                    GridAddress* current) const = 0;
    virtual int32 ApplyRowExactHeight(ITableModel* table, const RowRange& rows, const PMReal& height) const = 0;
    virtual int32 ApplyRowKeepWithNext(ITableModel* table, const RowRange& rows, int16 keep) const = 0;
    // Copies of the rows right after them, with their text, options and attributes.
    virtual int32 DuplicateRowRange(ITableModel* table, const RowRange& rows, PMString& message) const = 0;
    // Copies of the columns right after them, with their text, options and attributes.
    virtual int32 DuplicateColumnRange(ITableModel* table, const ColRange& columns, PMString& message) const = 0;
    // The table's story, one reference for the caller.
    virtual ITextModel* QueryTextModel(ITableModel* table) const = 0;
    // As GetWidestTextInColumn: measuring here never leaves an edit behind.
    virtual int32 GetWidestTextInColumn_OLD(ITableModel* table, int32 column, PMReal& widest, PMReal& widestWithOffset,
                                            int16& hasLines, int16 addInsets, int16 includeHeaders,
                                            int16 wideFrame) const = 0;

    // Clipboard tables.
    // In place of the range's text, a new table of the selected records below the wrapper
    // (the children of the first selected record's parent): a row per selected record, its
    // selected fields' plain values across. 0; 1 with the story unchanged when nothing is
    // selected, 1 when the table cannot be made or filled (cells filled so far stay).
    virtual int32 InsertTableInClipboard(ITextModel* story, const RangeData& range,
                                         ITBProductGroupWrapper* wrapper) const = 0;
    // The first table anchored in the range, read as by the other form. 0; 1 when the range
    // anchors no table, the HTML table untouched.
    virtual int32 ExtractTableFromClipboard(ITextModel* story, const RangeData& range, ITBHTMLTable& table) const = 0;
    // Every cell's text (without the attribute characters that carry cell options) into the
    // HTML cell at the same column and row; cells a merge covers read "". 0.
    virtual int32 ExtractTableFromClipboard(ITableModel* host, ITBHTMLTable& table) const = 0;
    // The table's script label begins with "<matrixtable".
    virtual bool16 IsMatrixTable(ITableModel* table) const = 0;
    // The table style's cell styles applied to its regions' cells, later regions over earlier
    // ones (the columns over the header and footer rows). Always true.
    virtual bool16 ApplyCellStylesFromTableStyle(ITableModel* table, UID tableStyle) = 0;

    // Stroke weight of the lines of `area` that `sides` (Tables::ESelectionSides) names. The
    // host's error code; the global error code is left as the command left it.
    virtual int32 SetCellStrokeWeight(ITableModel* table, const PMReal& weight, const GridArea& area,
                                      int32 sides) const = 0;
    // `count` columns from `first` made `width` wide each; the error code as above.
    virtual int32 ApplyColumnWidth(ITableModel* table, int32 first, int32 count, const PMReal& width) const = 0;
    // The index of the table's anchor character in the story holding its cells; -1 when the
    // table stands in no text.
    virtual int32 GetAnchorIndex(ITableModel* table) const = 0;
};
