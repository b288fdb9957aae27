/*
 * Darkens the cells of record rows that the table does not report as selected. One pass over the
 * field views finds which columns show and how wide, and the rows are then walked with that list.
 * Selection is asked for cell by cell at each drawing, by row and by the column's index among the
 * visible views. Positions are counted from the control's corner and moved to window coordinates
 * as the rectangles are laid down.
 */
#include "TBUISelectedCellsHilighterSprite.h"

#include "ITBDSVCache.h"
#include "ITBDSVFieldView.h"
#include "ITBDSVFieldViewList.h"
#include "ITBDSVUtils.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProject.h"
#include "ITBTableController.h"
#include "TBTableRow.h"
#include "drawing/IGraphicsPort.h"
#include "drawing/RectRegion.h"

#include <vector>

namespace {

// The piece of a column that shows. The left edge already includes offset and scroll, but not the
// control's place in the window.
struct DimmedColumn {
    double fLeft;
    double fWidth;
    int32 fIndex;  // the column's place among the visible field views
};

// The columns at least partly in view, with their left edge on the control and the width
// that shows; a column cut at the left by the scroll shows from the origin on.
std::vector<DimmedColumn> DimmedColumns(ITBTableController* table)
{
    std::vector<DimmedColumn> columns;
    InterfacePtr<ITBDSVFieldViewList> views(table, IID_ITBDSVFIELDVIEWLIST);
    InterfacePtr<ITBDSVCache> cache(table, IID_ITBDSVCACHE);
    InterfacePtr<ITBDSVUtils> utils(table, IID_ITBDSVUTILS);
    if (!views || !cache || !utils) return columns;
    InterfacePtr<ITBProject> project(utils->QueryProject());
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    // The definitions are only required to exist. Columns are not checked against them, so a view
    // takes its width here whatever its name.
    if (!definitions) return columns;
    const int32 scroll = table->GetViewLeftPosition();
    const int32 origin = table->GetLeftOffset();
    const int32 tableWidth = table->GetTableWidth();
    int32 x = 0;
    for (int32 i = 0; i < views->CountVisible(); ++i) {
        ITBDSVFieldView* view = views->GetNthVisible(i);
        if (!view) continue;
        const int32 width = view->GetWidth();
        const int32 columnX = x;
        // Moves on before the test for visibility, because a column out of view still pushes the
        // later ones to the right.
        x += width;
        // Compares in unscrolled units. A column ending exactly at the scroll position passes here
        // and is dropped below, since nothing of it shows.
        if (columnX + width < scroll || columnX > scroll + tableWidth) continue;
        double left = columnX + origin - scroll;
        double shown = width;
        if (left < origin) {
            // With scroll 40, offset 30 and a first column of 100, left would be -10; the piece
            // shown starts at 30 and is 100 + 0 - 40 = 60 wide.
            shown = width + columnX - scroll;
            left = origin;
        }
        // Keeps the index i and not the place in this vector, as the two differ once a column has
        // been skipped and IsSelected is asked with the former.
        if (shown > 0) columns.push_back({left, shown, i});
    }
    return columns;
}

}  // namespace

TBUISelectedCellsHilighterSprite::TBUISelectedCellsHilighterSprite(ITBTableController* table, IControlView* control)
    : fTableController(table), fControl(control)
{
}

RectRegion* TBUISelectedCellsHilighterSprite::QueryUpdateRegion() const
{
    return fControl ? new RectRegion(fControl->GetBBox()) : new RectRegion();
}

void TBUISelectedCellsHilighterSprite::Draw(IGraphicsPort* port, IGraphicsContext*)
{
    if (!port || !fTableController || !fControl) return;
    InterfacePtr<ITBDSVFieldViewList> views(fTableController, IID_ITBDSVFIELDVIEWLIST);
    InterfacePtr<ITBDSVUtils> utils(fTableController, IID_ITBDSVUTILS);
    if (!views || !utils) return;
    // Worked out once, as the columns are the same for all rows.
    const std::vector<DimmedColumn> columns = DimmedColumns(fTableController);
    // The model counts from the control's top left; the port draws in window coordinates.
    const PMRect box = fControl->GetBBox();
    const double originX = box.Left().GetValue();
    const double originY = box.Top().GetValue();
    const int32 top = fTableController->GetViewTopRow();
    const int32 count = fTableController->GetVisibleRowCount();
    const double cellHeight = fTableController->GetCellHeight();
    double y = fTableController->GetHeaderHeight();
    port->setrgbcolor(0, 0, 0);
    // y advances in the loop's header, so rows left by continue still take up their height.
    for (int32 row = top; row < top + count; ++row, y += cellHeight) {
        TBTableRow* tableRow = fTableController->GetRow(row);
        // Rows that are not plain or carry no record stay undimmed.
        if (!tableRow || tableRow->GetRowType() != TBTableRow::kPlainRow || !tableRow->GetRowRecord()) continue;
        for (const DimmedColumn& column : columns) {
            if (fTableController->IsSelected(tableRow, column.fIndex)) continue;
            port->setopacity(kDimOpacity);
            port->newpath();
            port->rectpath(originX + column.fLeft, originY + y, column.fWidth, cellHeight);
            port->fill();
        }
    }
}
