#pragma once
// The table utilities that populating tables from tabular data and the table options need:
// section row counts, the table's story, row copies, table and cell labels, content tests of
// cells and walks over cells. Sections grow by inserting rows at their end and shrink by
// deleting their last rows.

#include "base/BaseTypes.h"
#include "base/GridAddress.h"
#include "base/GridArea.h"
#include "base/TableTypes.h"
#include "base/UID.h"
#include "base/PMReal.h"
#include "base/PMRect.h"
#include "base/PMString.h"
#include "base/RangeData.h"

class IHierarchy;
class ITBField;
class ITBHTMLTable;
class ITBProductGroupWrapper;
class ITBProject;
class ITBRecord;
class ITableModel;
class ITBTagProcessor;
class ITextModel;

class TBTableUtils {
public:
    // Make the section hold `rows` rows: 0, or the host's error code of the failed step.
    // SetBodyRowCount also fails for a table without body rows or a count of 0.
    static ErrorCode SetHeaderRowCount(ITableModel* table, int32 rows);
    static ErrorCode SetBodyRowCount(ITableModel* table, int32 rows);
    static ErrorCode SetFooterRowCount(ITableModel* table, int32 rows);
    // Splits the merged cells anchored in the sections whose flag is set; 0, or the error
    // code of the first split that failed.
    static ErrorCode UnmergeCells(ITableModel* table, bool16 header, bool16 body, bool16 footer);
    // The story holding the table's cell text, one reference for the caller; nil when none.
    static ITextModel* QueryTextModel(ITableModel* table);
    // Where the cell's text lies in the table's story: its start and length, the
    // end-of-cell character included. False for an invalid cell.
    static bool16 GetCellTextModelStartAndLength(ITableModel* table, const GridAddress& cell, int32& start,
                                                 int32& length);
    // Composes the table through `row`, or through its last row when `row` lies past it (callers
    // name the row after an area, so that what follows it is laid out too): 0, or kFailure for
    // a table without a layout or rows.
    static ErrorCode RecomposeThruRow(ITableModel* table, int32 row);

    // Inserts a copy of the rows of `rows` right after them: the cells' text with its
    // character attributes (field markers included) and anchored frames, graphic cells' frames,
    // the cells' attributes and styles, and the rows' heights. 0, or the failed
    // step's error code with `message` saying what failed.
    static ErrorCode DuplicateRowRange(ITableModel* table, const RowRange& rows, PMString& message);
    // Inserts copies of the columns of `columns` right after them (3 points wide, then filled
    // with the copies' cells: text, options, attributes and styles), the table observer off.
    // 0, or the failed step's error code with `message` saying what failed.
    static ErrorCode DuplicateColumnRange(ITableModel* table, const ColRange& columns, PMString& message);
    // Gives the table the document's table style of that name (found by the style manager,
    // else in its groups), its cells' overrides and cell styles cleared, and then the cell
    // styles of the style's regions. False, with the table unchanged, for an empty name or a
    // style the document lacks, and when the host refuses the style.
    static bool16 ApplyTableStyle(ITableModel* table, const PMString& name);
    // Applies to the body, header and footer rows and to the first and last column, in that
    // order, the cell style the table style names for each (the body's where a region takes
    // the body's); regions without a style, or without cells, are left. Always true.
    static bool16 ApplyCellStylesFromTableStyle(ITableModel* table, UID tableStyle);
    // Makes the row `height` high, as one undoable step.
    static ErrorCode ApplyRowExactHeight(ITableModel* table, int32 row, const PMReal& height);
    // Gives the row a minimum height, or keeps it with the next row (or not), as one undoable step.
    static ErrorCode ApplyRowMinimumHeight(ITableModel* table, int32 row, const PMReal& height);
    static ErrorCode ApplyRowKeepWithNext(ITableModel* table, int32 row, int16 keep);
    // Sets where the cell's text sits (an ITableCellAttributes::eVerticalJustification), as one undoable step.
    static ErrorCode ApplyCellVerticalJustification(ITableModel* table, const GridAddress& cell, int32 justification);
    // Turns the cell's text by `angle` degrees, as one undoable step.
    static ErrorCode ApplyCellRotation(ITableModel* table, const GridAddress& cell, const PMReal& angle);
    // Gives the lines of `area` that `sides` (Tables::ESelectionSides) names a stroke weight,
    // colour (the name of a swatch of the table's document, letter case aside, or a colour
    // value "#rrggbb" or "cNmNyNkN"; kFailure and no change for any other name) or tint,
    // each as one undoable step.
    static ErrorCode SetCellStrokeWeight(ITableModel* table, const PMReal& weight, const GridArea& area, int32 sides);
    static ErrorCode SetCellStrokeSwatch(ITableModel* table, const PMString& swatch, const GridArea& area, int32 sides);
    static ErrorCode SetCellStrokeTint(ITableModel* table, const PMReal& tint, const GridArea& area, int32 sides);
    // Takes away the bottom stroke of the body row's cells (weight 0).
    static ErrorCode TurnOffBottomRowStroke(ITableModel* table, int32 row);
    // The same for the last body row in every frame the table runs through and for the
    // table's last body row: a row whose frame differs from the row before's ends a frame.
    static ErrorCode TurnOffBottomRowStrokes(ITableModel* table);
    // Takes away the body's left and right outer strokes. Both are tried: the first failure's
    // code, or 0.
    static ErrorCode TurnOffOuterStrokes(ITableModel* table);
    // Takes away the lines between the columns that each cell anchored in `row` spans, from
    // that row to the table's end. All are tried: the first failure's code, or 0.
    static ErrorCode TurnOffColumnVerticalStrokes(ITableModel* table, int32 row);
    // Makes `count` columns from `first` `width` wide each, as one undoable step.
    static ErrorCode ApplyColumnWidth(ITableModel* table, int32 first, int32 count, const PMReal& width);
    // The widest text of the column's cells as the host composes it: `widest` the widest
    // line, `widestWithOffset` the same counting each line's indent; `hasLines` 1 when some
    // cell's text made a line. Body rows, and header rows with `includeHeaders`; cells
    // spanning columns are left out. The text is set at the column's width within each
    // cell's side insets, or 720 points with `wideFrame`; `addInsets` adds each cell's side
    // insets and half its side strokes.
    // Changes nothing; always 0.
    static int32 GetWidestTextInColumn(ITableModel* table, int32 column, PMReal& widest, PMReal& widestWithOffset,
                                       int16& hasLines, int16 addInsets, int16 includeHeaders, int16 wideFrame);
    // Centres the text of every column whose align option is block align as one block, its
    // lines keeping their own alignment: the body cells of the column get left and right
    // insets of half the room the widest body text leaves (negative when it is wider than
    // the column); header and footer cells keep theirs. 0, or the first failing command's
    // error code, the columns after it left as they were; 1 for no table.
    static ErrorCode ApplyBlockAlign(ITableModel* table);
    static ErrorCode BlockAlign(ITableModel* table, int32 column);
    // The same for every table anchored in [start, start + length) of the story, in story
    // order, and for the tables of the stories that start in inline and anchored frames
    // there (their failures stay with them): 0, or the first failure of the story's own tables.
    static ErrorCode ApplyBlockAlignmentToTablesInRange(ITextModel* story, int32 start, int32 length);
    static ErrorCode ApplyBlockAlignmentToTablesInRangeProcessHierarchy(IHierarchy* item);
    // Gives the body cells of the column the left and right insets, as undoable steps.
    static ErrorCode ApplyCellInsets(ITableModel* table, int32 column, const PMReal& left, const PMReal& right);
    // Centres the column's body text of width `widest`; a column whose body cells all span
    // two or more columns keeps its insets.
    static ErrorCode ReapplyInsetsForBlockAlign(ITableModel* table, int32 column, const PMReal& widest);
    // The band of the row holding the story index across the text frame showing it (from
    // its columns' left edge to their right edge), in that frame's inner space; (0, 0, -1, -1)
    // outside tables or for a row not composed.
    static PMRect GetRowRectFromTextIndex(ITextModel* story, int32 index);
    // The widest line of the cell's text set in a frame 720 points wide, with the cell's side
    // room (left and right insets and half its side strokes); always 0.
    static int32 GetCellTextWidth(ITableModel* table, const GridAddress& cell, PMReal& width);
    // What the cell's sides take of its column's width beside the text: both side insets
    // and half of each side stroke.
    static PMReal GetCellSideRoom(ITableModel* table, const GridAddress& cell);
    // Makes the column as wide as its widest header or body text with its insets and half its
    // side strokes (0 points for empty cells): 0, or the resize's error code.
    static ErrorCode ResizeColumnToFitContent(ITableModel* table, int32 column, int16 wideFrame);
    // The sum of the table's column widths; 0 for no table.
    static PMReal GetTableWidth(ITableModel* table);
    // Stores `label` on the cell, as one undoable step.
    static ErrorCode SetCellScriptLabel(ITableModel* table, const GridAddress& cell, const PMString& label);
    // The cell's script label under `key`, set as one undoable step (kFailure for a cell
    // outside the table); empty when it has none.
    static ErrorCode SetCellScriptLabel(ITableModel* table, const GridAddress& cell, const PMString& key,
                                        const PMString& value);
    static PMString GetCellScriptLabel(ITableModel* table, const GridAddress& cell, const PMString& key);
    // The cell's and the table's label text (the value under the host's default key).
    static PMString GetCellScriptLabel(ITableModel* table, const GridAddress& cell);
    static PMString GetTablesScriptLabel(ITableModel* table);
    // Sets the key on every cell of the area (a merged cell once, through its anchor), in the
    // table's order, until one fails: that one's error code, or 0.
    static ErrorCode SetScriptLabel(ITableModel* table, const GridArea& area, const PMString& key,
                                    const PMString& value);
    // The host's text for a failed command's error code, for a TBError; the global error code
    // goes back to success, the failure travelling in the error from then on.
    static PMString TakeHostErrorText(ErrorCode code);
    // A cell as "(column, row)" and an area as "(left, top, right, bottom)" for messages,
    // zero-based, not translated.
    static PMString GridAddressText(const GridAddress& cell);
    static PMString GridAreaText(const GridArea& area);
    // Every character of [start, start + length) is white space or U+FEFF; true for an empty
    // range, false for no story.
    static bool16 ContainsOnlyWhitespace(ITextModel* story, int32 start, int32 length);
    // Whether two cells' content is alike enough to merge under `option` (a
    // TBTableCellOptions::eMergeOption): two text cells of equal text and anchored items, for
    // eMergeIfPopulatedContentMatches not white space only; two graphic cells both holding a
    // graphic of the same file (or both of none). A text cell never matches a graphic cell.
    static bool16 CheckContentMatchForMerge(ITableModel* table, const GridAddress& a, const GridAddress& b,
                                            int32 option);
    // Empties every cell of the area but its first (top-left), so that the cell merged from
    // them shows only the first one's content: text cells lose their text (keeping their
    // closing character), graphic cells their frame. 0; 1 without the story or its commands
    // or for an empty graphic cell, where it stops (cells emptied before stay emptied); a
    // failing delete's error code.
    static ErrorCode PrepareAreaForMerge(ITableModel* table, const GridArea& area);
    // Inserts a copy of column `from` before column `at` (at the end for the column count):
    // the cells' text with its character attributes and anchored frames, graphic cells'
    // frames, and the column's width. 0, or the
    // failed step's error code with `message` saying what failed.
    static ErrorCode InsertColumnCopy(ITableModel* table, int32 from, int32 at, PMString& message);
    // Puts the text of cell `from` (without its closing character, with its character
    // attributes) at the start of cell `to`, as one undoable step.
    static ErrorCode CopyCellText(ITableModel* table, const GridAddress& from, const GridAddress& to);
    // Stores `label` on the table under `key` (the label text under the host's default key,
    // another key beside it), as one undoable step; a failure goes back to success in the
    // global error code and shows in the result.
    static ErrorCode SetTableScriptLabel(ITableModel* table, const PMString& label, const PMString& key);
    // The table's label under `key`; empty when none.
    static PMString GetTableScriptLabel(ITableModel* table, const PMString& key);
    // The index of the table's anchor character in the story holding its cells; -1 when the
    // table stands in no text.
    static int32 GetAnchorIndex(ITableModel* table);
    // Hands every anchor cell of `area` (the whole table when nil) to the processor: the text
    // of each cell whose text is more than its closing character, walked with flags 27.
    // Before each cell its address goes to `current` when one is given. False when a
    // callback stopped the walk.
    static bool16 CallTagProcessor(ITableModel* table, ITBTagProcessor* processor, const GridArea* area,
                                   GridAddress* current);

    // Clipboard tables (see ITBTableUtils).
    static int32 InsertTableInClipboard(ITextModel* story, const RangeData& range, ITBProductGroupWrapper* wrapper);
    static int32 ExtractTableFromClipboard(ITextModel* story, const RangeData& range, ITBHTMLTable& table);
    static int32 ExtractTableFromClipboard(ITableModel* host, ITBHTMLTable& table);
    static bool16 IsMatrixTable(ITableModel* table);
    // The parent of the first selected record wrapper, depth first; nil when none is selected.
    static ITBProductGroupWrapper* GetInsertionLevel(ITBProductGroupWrapper* wrapper);
    // The selected record wrappers of the subtree.
    static int32 GetNumberOfRowsToInsert(ITBProductGroupWrapper* wrapper);
    // A table at `at` of the story with the sections, columns, row height and column width
    // given (one reference for the caller), or nil.
    static ITableModel* CreateNewTable(ITextModel* story, int32 at, int32 headerRows, int32 bodyRows,
                                       int32 footerRows, int32 columns, const PMReal& rowHeight,
                                       const PMReal& columnWidth);
    // One row of `area` per selected child of `level` (a single row: the children's fields
    // across it). 0, or 1 at the first cell that could not be written or a cancellation.
    static int32 InsertTheseProductsIntoThisTable(ITBProductGroupWrapper* level, ITableModel* table,
                                                  const GridArea& area);
    // The field's content as plain text at the start of the cell. 0, or 1.
    static int32 InsertFieldIntoTableCell(ITBProject* project, ITBRecord* record, ITBField* field,
                                          const GridAddress& cell, ITableModel* table);
};
