// A record row of a data source panel: its cells in the panel's column order from the first
// visible column to the right edge, the locked leading columns over the scrolled ones, and the
// row header strip with the record's synchronisation and geometry icons.

#include "ITBDSVFieldView.h"
#include "ITBDSVFieldViewList.h"
#include "ITBDSVSearchResults.h"
#include "ITBDSVUtils.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBTableController.h"
#include "ITBUIDSVViewOptions.h"
#include "ITBUITableController.h"
#include "TBGroupRow.h"
#include "TBTableRow.h"
#include "TBUIDrawing.h"
#include "TBUIRenderSupport.h"
#include "TBUITableRenderer.h"
#include "drawing/IGraphicsPort.h"
#include "drawing/IInterfaceFonts.h"
#include "drawing/RectRegion.h"
#include "drawing/StringUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using TBUIDrawing::SetColour;
using TBUIDrawing::Whole;

// The option lives with the view's own options, on the model controller's boss; a table
// without them (not a panel's) shows no counts, as with the option off.
bool16 ShowsPlacedCounts(ITBTableController* model)
{
    InterfacePtr<ITBUIDSVViewOptions> options(model, IID_ITBUIDSVVIEWOPTIONS);
    return options && options->GetShowPlacedCount() ? kTrue : kFalse;
}

ITBField* FieldAt(ITBRecord* record, int32 index)
{
    // GetFieldByIndex takes an int16, so a larger index is refused before the cast: 40000 would
    // turn into -25536 and ask for another field.
    if (!record || index < 0 || index > std::numeric_limits<int16>::max()) return nullptr;
    return record->GetFieldByIndex(static_cast<int16>(index));
}

}  // namespace

// What the cells of one row share while it is painted. The pointers are borrowed from the
// interface pointers in DrawRecordRow, and each cell points at fFont in here, so nothing of it may
// be kept beyond that call.
struct TBUITableRenderer::RecordRowPaint {
    ITBTableController* fModel;
    TBTableRow* fRow;
    ITBRecord* fRecord;
    ITBProject* fProject;
    ITBDSVFieldViewList* fViews;
    ITBFieldDefinitionList* fDefinitions;
    // Nil without search hits.
    ITBDSVSearchResults* fSearch;
    IGraphicsPort* fPort;
    IGraphicsContext* fContext;
    // Null means that the whole row is repainted.
    const RectRegion* fUpdate;
    InterfaceFontInfo fFont;
    PMRect fRect;
    int32 fTop;
    int32 fRowHeight;
    int32 fOrigin;
    bool fWithSprites;
    bool16 fShowPlacedCount;

    // A column counts the visible columns in the panel's order; the view found there leads to the
    // definition by name. Null for a negative column, without a view, or when no definition has
    // that name.
    const ITBFieldDefinition* DefinitionOf(int32 column) const
    {
        const ITBDSVFieldView* view = column >= 0 ? fViews->GetNthVisible(column) : nullptr;
        return view ? fDefinitions->GetByName(view->GetName()) : nullptr;
    }
};

// Paints in three layers: the scrolling columns, the locked ones at their fixed place, and the row
// header strip. The order matters, as a later layer covers what has scrolled under it. If an
// interface other than the search results or the view options is missing, nothing is drawn.
void TBUITableRenderer::DrawRecordRow(TBTableRow* row, ITBTableController* model, int32 firstColumn, int32 columnOffset,
                                      const PMRect& rowRect, IGraphicsPort* port, IGraphicsContext* context,
                                      const RectRegion* updateRegion)
{
    InterfacePtr<ITBDSVUtils> utils(model, IID_ITBDSVUTILS);
    if (!utils) return;
    const bool16 showPlacedCount = ShowsPlacedCounts(model);
    InterfacePtr<ITBDSVFieldViewList> views(model, IID_ITBDSVFIELDVIEWLIST);
    if (!views) return;
    InterfacePtr<ITBDSVSearchResults> search(model, IID_ITBDSVSEARCHRESULTS);
    const bool hits = search && search->GetHitCount() > 0;
    InterfacePtr<ITBProject> project(utils->QueryProject());
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    if (!project || !definitions) return;
    InterfacePtr<IInterfaceFonts> fonts(GetExecutionContextSession(), IID_IINTERFACEFONTS);
    if (!fonts) return;

    const int32 lockedCount = views->GetHeaderCount();
    ITBRecord* record = row->GetRowRecord();
    RefillColours(record);
    // The values go by position: a member added to RecordRowPaint or moved in it needs the same
    // change here.
    RecordRowPaint paint{model,
                         row,
                         record,
                         project.get(),
                         views.get(),
                         definitions.get(),
                         hits ? search.get() : nullptr,
                         port,
                         context,
                         updateRegion,
                         fonts->GetFontInfo(kInterfaceFontSmall),
                         rowRect,
                         Whole(rowRect.Top()),
                         Whole(rowRect.Height()),
                         model->GetLeftOffset(),
                         model->GetSprites().Length() > 0,
                         showPlacedCount};

    const int32 columnCount = model->GetNumberOfColumns();
    const int32 right = Whole(rowRect.Right());
    // A row with just some of its columns selected does not count: the empty rest of the row and
    // the header strip take the selection colour only when the selected columns are as many as the
    // model has.
    const bool wholeRowSelected =
        row->IsSelected() && static_cast<int32>(model->GetSelectedColumns().size()) == columnCount;

    Cell cell;
    cell.fModel = model;
    cell.fRecord = record;
    cell.fRow = row;
    cell.fProject = project.get();
    cell.fPort = port;
    cell.fContext = context;
    cell.fFont = &paint.fFont;
    cell.fY = paint.fTop;
    cell.fHeight = paint.fRowHeight;
    cell.fShowPlacedCount = showPlacedCount;

    // The scrolling columns; past the model's columns the rest of the row is one empty cell.
    int32 x = Whole(rowRect.Left() + paint.fOrigin + columnOffset);
    // The width starts as all that is left, so a pass without a model column ends the loop: with
    // the last column ending at 420 and right at 500 the empty cell is 80 wide and x becomes 500.
    for (int32 column = firstColumn; x < right; ++column, x += cell.fWidth) {
        cell.fWidth = right - x;
        cell.fField = nullptr;
        // Set anew in each pass, as the cell is reused and DrawRecordCell may have left a 2 in it.
        cell.fState = 1;
        const ITBFieldDefinition* definition = nullptr;
        if (record && column < columnCount) {
            definition = paint.DefinitionOf(column);
            // The panel's column order may differ from the order of the record's fields: if the
            // third visible column has logical position 7, field 7 is shown. Without a definition
            // the column number itself is the index.
            cell.fField = FieldAt(record, definition ? definition->GetLogicalPosition() : column);
            cell.fWidth = model->GetColumnWidth(column);
            cell.fState = model->GetColumnEnabled(column) ? 1 : 0;
        } else if (wholeRowSelected) {
            SetColour(port, fSelectionColor);
            port->fillrect(x + 1, paint.fTop + 1, cell.fWidth - 1, paint.fRowHeight - 1);
            SetColour(port, fGridColor);
            port->setlinewidth(1);
            port->newpath();
            port->moveto(x + cell.fWidth, paint.fTop + 1);
            port->lineto(x + cell.fWidth, paint.fTop + paint.fRowHeight);
            port->lineto(x, paint.fTop + paint.fRowHeight);
            port->stroke();
            continue;
        }
        // The locked pass draws these over whatever scrolled under them.
        if (column < lockedCount) continue;
        cell.fColumn = column;
        cell.fX = x;
        cell.fLastLocked = kFalse;
        cell.fLocked = kFalse;
        DrawRecordCell(paint, cell, definition);
    }
    if (paint.fOrigin < 1) return;

    // Leaves out columnOffset, which is why the locked columns stay in place while the others
    // scroll.
    x = Whole(rowRect.Left() + paint.fOrigin);
    for (int32 column = 0; column < lockedCount; ++column, x += cell.fWidth) {
        const ITBFieldDefinition* definition = paint.DefinitionOf(column);
        cell.fField = record ? FieldAt(record, definition ? definition->GetLogicalPosition() : 0) : nullptr;
        cell.fWidth = model->GetColumnWidth(column);
        cell.fState = model->GetColumnEnabled(column) ? 1 : 0;
        cell.fColumn = column;
        cell.fX = x;
        // Makes DrawCellGround draw the line that parts the locked columns from the scrolling
        // ones.
        cell.fLastLocked = column == lockedCount - 1;
        cell.fLocked = kTrue;
        DrawRecordCell(paint, cell, definition);
    }
    // Comes last: with an origin of 20 and a columnOffset of -15 a scrolled cell begins at 5,
    // inside the strip, which now covers it.
    DrawRowHeader(paint, wholeRowSelected);
}

void TBUITableRenderer::DrawRecordCell(const RecordRowPaint& paint, Cell& cell, const ITBFieldDefinition* definition)
{
    const PMRect rect(cell.fX, cell.fY, cell.fX + cell.fWidth, cell.fY + cell.fHeight);
    ITBField* field = cell.fField;
    // Image previews follow their cell, also one outside the part repainted: a preview not
    // placed by the paint is dropped after it.
    if (paint.fWithSprites && fUITableController && field)
        fUITableController->PlaceImageSprite(paint.fRecord, field, rect, PMString());
    if (paint.fUpdate && !paint.fUpdate->Intersects(rect)) return;
    // Replaces the column's own state, a disabled one included, before the ground is chosen from
    // it.
    if (paint.fSearch && field && paint.fSearch->IsFieldInSearchResults(field)) cell.fState = 2;
    if (field && field->IsPlaceHolder()) {
        SetColour(cell.fPort, fGridColor);
        DrawPlaceholderPattern(cell.fPort, cell.fX, cell.fY, cell.fWidth, cell.fHeight);
        return;
    }
    // The conditional yields a temporary PMString in both cases; binding it to the reference keeps
    // it alive to the end of the method.
    const PMString& commands = definition ? definition->GetDrawCommands() : PMString();
    if (commands.IsEmpty())
        DrawTextCell(cell);
    else
        DrawScriptCell(commands, cell);
}

void TBUITableRenderer::DrawPlaceholderPattern(IGraphicsPort* port, int32 x, int32 y, int32 width, int32 height) const
{
    // Checks are about 20 units in size, and at least one is kept each way for small cells: 130 by
    // 18 gives 6 columns and 1 row, where the plain division would give 0 rows.
    const int32 columns = std::max<int32>(1, width / 20);
    const int32 rows = std::max<int32>(1, height / 20);
    // Opacity, colour, clip and the moved origin hold for the checks only. After grestore the
    // frame is stroked in cell coordinates again and in the colour the caller has set, the grid
    // colour from DrawRecordCell.
    port->gsave();
    port->setopacity(0.1);
    port->setrgbcolor(0, 0, 0);
    port->newpath();
    port->rectpath(x, y, width, height);
    port->clip();
    port->translate(x, y);
    TBUIDrawing::FillChecks(port, static_cast<float>(width), static_cast<float>(height), columns, rows);
    port->grestore();
    port->newpath();
    port->rectpath(x, y, width, height);
    port->stroke();
}

void TBUITableRenderer::DrawRowHeader(const RecordRowPaint& paint, bool wholeRowSelected)
{
    InterfacePtr<ITBUIInterfaceColors> palette = TBUIRenderSupport::QueryPalette(this);
    if (!palette) return;
    IGraphicsPort* port = paint.fPort;
    const PMRect& r = paint.fRect;
    const int32 origin = paint.fOrigin;
    SetColour(port, wholeRowSelected ? fSelectionColor : fRowColor);
    port->fillrect(r.Left(), r.Top() + fDevicePixel, origin, paint.fRowHeight - fDevicePixel);
    port->setlinewidth(1);
    SetColour(port, palette->GetColor(3));
    TBUIDrawing::Line(port, r.Left() + origin, r.Top(), r.Left() + origin, r.Top() + paint.fRowHeight);
    SetColour(port, palette->GetColor(2));
    TBUIDrawing::Line(port, r.Left(), r.Bottom(), r.Left() + origin, r.Bottom());
    ITBRecord* record = paint.fRecord;
    // A row without a record still gets its strip and lines, but no icons.
    if (!record) return;

    const int32 left = Whole(r.Left());
    const int32 top = Whole(r.Top());
    // The icon goes to the same place, 20 from the left, as a group row's status icon; the
    // geometry icon below sits at 2, so both can show.
    switch (record->GetSynchroniseStatus()) {
        case ITBRecord::kUpdated:
            TBUIRenderSupport::DrawIcon(paint.fContext, TBUIRenderSupport::kUpdatedIcon, left + 20, top + 3);
            break;
        case ITBRecord::kInserted:
            TBUIRenderSupport::DrawIcon(paint.fContext, TBUIRenderSupport::kInsertedIcon, left + 20, top + 3);
            break;
        case ITBRecord::kDeleted:
            TBUIRenderSupport::DrawIcon(paint.fContext, TBUIRenderSupport::kDeletedIcon, left + 20, top + 3);
            break;
        default:
            break;
    }
    // The rows of a panel's groups are its group rows: the default renderer draws panels.
    const auto* group = static_cast<const TBGroupRow*>(paint.fRow->GetParent());
    // The record's own geometry comes first; the parent's icon is a fallback, and a row without a
    // parent group gets none.
    if (record->HasGeometry())
        TBUIRenderSupport::DrawIcon(paint.fContext, TBUIRenderSupport::kRecordGeometryIcon, left + 2, top + 3);
    else if (group && group->HasGeometry())
        TBUIRenderSupport::DrawIcon(paint.fContext, TBUIRenderSupport::kParentGroupGeometryIcon, left + 2, top + 3);
}
