/*
 * Outlines the cells that stand for the document's selected fields, matching each shown row's
 * record and each column's field definition against the list of selected pairs. The column
 * positions are worked out once per drawing, before the rows are walked, and looked up by
 * definition. Everything is computed from the control's top left corner and shifted by the box's
 * origin only when the rectangle is laid down. No state is kept between drawings, so scrolling or
 * resizing needs no call to the sprite.
 */
#include "TBUIDocumentSelectionSprite.h"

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
#include "layout/IDocument.h"
#include "layout/ILayoutUIUtils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/Utils.h"

#include <vector>

namespace {

// Slack for comparing edges held as doubles, so that a column that just touches a limit is not
// decided by rounding.
constexpr double kTolerance = 1e-8;

// A column's place counted from the left edge of the first one, before left offset and scroll are
// applied.
struct Column {
    ITBFieldDefinition* fDefinition;
    int32 fX;
    int32 fWidth;
};

bool HasFrontDocument()
{
    Utils<ILayoutUIUtils> layout;
    InterfacePtr<IDocument> front(layout ? layout->QueryFrontDocument() : nullptr);
    if (!front) return false;
    // A front document counts only when it still has a database and a valid UID.
    const UIDRef document = ::GetUIDRef(front);
    return document.GetDataBase() != nullptr && document.GetUID() != kInvalidUID;
}

// The visible columns whose field view names a field of the project, in column order; a
// view naming no field takes no column and no width.
std::vector<Column> VisibleColumns(ITBTableController* table, ITBDSVUtils* utils, ITBDSVFieldViewList* views)
{
    std::vector<Column> columns;
    InterfacePtr<ITBDSVCache> cache(table, IID_ITBDSVCACHE);
    InterfacePtr<ITBProject> project(cache ? utils->QueryProject() : nullptr);
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    if (!definitions) return columns;
    int32 x = 0;
    for (int32 i = 0; i < views->CountVisible(); ++i) {
        ITBDSVFieldView* view = views->GetNthVisible(i);
        if (!view) continue;
        ITBFieldDefinition* definition = definitions->GetByName(view->GetName());
        // Skipped before x moves on. With widths 100, 50 and 80 and no field for the second, the
        // columns stand at 0 and 100.
        if (!definition) continue;
        columns.push_back({definition, x, view->GetWidth()});
        x += view->GetWidth();
    }
    return columns;
}

const Column* ColumnOf(const std::vector<Column>& columns, const ITBFieldDefinition* definition)
{
    // Compares definitions by address. The result points into the vector, so it is good only while
    // the vector lives and is not changed; null means that the field has no visible column.
    for (const Column& column : columns)
        if (column.fDefinition == definition) return &column;
    return nullptr;
}

}  // namespace

TBUISelectionHilighterSprite::TBUISelectionHilighterSprite(ITBTableController* table, IControlView* control)
    : fTableController(table), fControl(control)
{
}

RectRegion* TBUISelectionHilighterSprite::QueryUpdateRegion() const
{
    return fControl ? new RectRegion(fControl->GetBBox()) : new RectRegion();
}

void TBUISelectionHilighterSprite::Draw(IGraphicsPort* port, IGraphicsContext*)
{
    if (!port || !fTableController || !fControl || !HasFrontDocument()) return;
    InterfacePtr<ITBDSVFieldViewList> views(fTableController, IID_ITBDSVFIELDVIEWLIST);
    InterfacePtr<ITBDSVUtils> utils(fTableController, IID_ITBDSVUTILS);
    if (!views || !utils) return;
    const ITBDSVUtils::DocumentFields& selected = utils->GetSelectedDocumentFields();
    if (selected.empty()) return;
    const std::vector<Column> columns = VisibleColumns(fTableController, utils, views);

    // The model counts from the control's top left; the port draws in window coordinates.
    const PMRect box = fControl->GetBBox();
    const double originX = box.Left().GetValue();
    const double originY = box.Top().GetValue();
    const int32 top = fTableController->GetViewTopRow();
    const int32 count = fTableController->GetVisibleRowCount();
    const double scroll = fTableController->GetViewLeftPosition();
    const double cellHeight = fTableController->GetCellHeight();
    const double tableWidth = fTableController->GetTableWidth();
    const double origin = fTableController->GetLeftOffset();
    const double header = fTableController->GetHeaderHeight();
    for (int32 row = top; row < top + count; ++row) {
        TBTableRow* tableRow = fTableController->GetRow(row);
        // Rows of other kinds, and plain rows without a record, get no outline but keep their
        // place, because y comes from the row number and not from a running sum.
        if (!tableRow || tableRow->GetRowType() != TBTableRow::kPlainRow) continue;
        ITBRecord* record = tableRow->GetRowRecord();
        if (!record) continue;
        // With a header of 20 and cells of 18, the third row shown starts at 20 + 2 * 18 = 56.
        const double y = header + (row - top) * cellHeight;
        for (const auto& [listed, definition] : selected) {
            // The list is searched for each row, so a record shown in several rows is outlined in
            // all of them, and several fields of one record each get their own outline.
            if (listed != record) continue;
            const Column* column = ColumnOf(columns, definition);
            if (!column) continue;
            double left = origin + column->fX - scroll;
            if (left > tableWidth + kTolerance) continue;
            // Taken before left is moved, or the hidden part would be added on the right. With
            // origin 30, scroll 40 and a first column of 100, left is -10 and right 90; left then
            // becomes 30 and the outline is 60 wide.
            const double right = left + column->fWidth;
            if (left < origin - kTolerance) left = origin;
            // The column has been scrolled out to the left entirely; going on would give a
            // rectangle of no or negative width.
            if (right <= origin + kTolerance) continue;
            port->setopacity(1.0);
            port->setlinewidth(2.0);
            port->setrgbcolor(0, 0, 1);
            port->newpath();
            port->rectpath(originX + left, originY + y, right - left, cellHeight);
            port->stroke();
        }
    }
}
