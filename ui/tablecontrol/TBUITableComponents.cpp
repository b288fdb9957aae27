// The cell components of expanded records, drawn by the table control view after the rows:
// each visible component once, over the component rows it covers (moved up so that its
// visible part lines up with them), then the row header strip of each component row;
// components of the panel's fixed header columns last, over everything else. Image strips
// show their previews side by side, tabular fields their cells.

#include "ITBCellFormattingOptions.h"
#include "ITBDSVFieldViewList.h"
#include "ITBPanelUtils.h"
#include "ITBProject.h"
#include "ITBTableComponent.h"
#include "ITBTableController.h"
#include "ITBTabularData.h"
#include "ITBUIInterfaceColors.h"
#include "ITBUIInterfaceFonts.h"
#include "ITBUITableController.h"
#include "ITBUITableRenderer.h"
#include "ITBUtils.h"
#include "TBComponentRow.h"
#include "TBExpandedRecordRow.h"
#include "TBPanelImagePreviewSize.h"
#include "TBTableComponent.h"
#include "TBUIDrawing.h"
#include "TBUIRecordRowCells.h"
#include "TBUITableControlView.h"
#include "TBUITableController.h"
#include "drawing/IGraphicsPort.h"
#include "drawing/IInterfaceColors.h"
#include "drawing/StringUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

namespace {

using TBUIDrawing::Line;
using TBUIDrawing::SetColour;
using TBUIDrawing::Whole;

// The host's interface colour of the fade over a clipped image strip.
constexpr int32 kStripFadeColourID = 48;
// The palette entry of an image cell's marker.
constexpr int32 kImageMarkerEntry = 16;
// Cells are tested against the paint area with this height, whatever the row height.
constexpr int32 kCellTestHeight = 20;

// Asks the session only, unlike the record row cells, which try their renderer's boss first.
InterfacePtr<ITBUIInterfaceColors> QueryComponentPalette()
{
    return InterfacePtr<ITBUIInterfaceColors>(GetExecutionContextSession(), IID_ITBUIINTERFACECOLORS);
}

// Clipping can only narrow the area already in force, so callers put it between gsave and grestore
// to get the wider area back.
void Clip(IGraphicsPort* port, const PMRect& rect)
{
    port->newpath();
    port->rectpath(rect.Left(), rect.Top(), rect.Width(), rect.Height());
    port->clip();
}

// A single length stands for both dashes and gaps. Length 2 with phase 3 starts 3 into the
// pattern, that is halfway through the first gap.
void SetDash(IGraphicsPort* port, const PMReal& length, const PMReal& phase)
{
    const PMReal lengths[] = {length};
    port->setdash(1, lengths, phase);
}

// An empty pattern means an unbroken line. DrawTabularCell does not save the port's state, so it
// must come back to this after its dashed strokes.
void SetSolid(IGraphicsPort* port)
{
    port->setdash(0, nullptr, 0);
}

// What every cell of one tabular component needs, read once per component.
struct TabularPaint {
    // The pointers are borrowed from DrawTabularComponent, whose locals keep several of the
    // objects alive, so this must not outlive that call.
    IGraphicsPort* fPort;
    IGraphicsContext* fContext;
    ITBUIInterfaceColors* fPalette;
    const InterfaceFontInfo* fFont;
    ITBUITableController* fController;
    // May be null: cells are then drawn without placed status or local updates.
    ITBProject* fProject;
    ITBTableComponent* fComponent;
    // DrawTabularCell uses this unchecked, because the loop that calls it does not run without
    // data.
    ITBTabularData* fData;
    int32 fTextColourID;
    int32 fRowHeight;
    bool fOwnerSelected;
    bool fColumnSelected;
};

// Paints one cell in layers that must keep their order: ground, image marker and text, dashed
// grid, the veil of a hidden cell, and last the frame of a modified one. The port's line width,
// dash and opacity are set back by hand, as the next cell starts from them.
void DrawTabularCell(const TabularPaint& paint, ITBTabularData::ICell* cell, int32 row, int32 column, bool rowSelected,
                     const PMReal& x, const PMReal& y, const PMReal& w)
{
    IGraphicsPort* port = paint.fPort;
    ITBUIInterfaceColors* palette = paint.fPalette;
    const int32 h = paint.fRowHeight;
    ITBRecord* record = paint.fComponent->GetRecord();
    ITBField* field = paint.fComponent->GetField();
    // There are two ways to be highlighted: the owning record row is selected together with this
    // field's column, or the component row is selected and the cell itself carries the selected
    // state.
    const bool highlighted = (paint.fOwnerSelected && paint.fColumnSelected) ||
                             (rowSelected && cell->HasState(ITBTabularData::kCellSelected));

    int16 status = 0;
    const bool known =
        paint.fProject && paint.fProject->GetTabularFieldPlacedStatus(record, field, cell->GetCommand(), status);
    // A known placed status takes the whole ground, ahead of header and format colours. The
    // highlight is then inset so that a border of 2 in the status colour stays visible: a 60 by 20
    // cell is highlighted from 2.5 to 58 across and from 2 to 18 down.
    if (known) {
        SetColour(port, palette->GetColor(status == 0 ? 6 : 7));
        port->fillrect(x + 0.5, y, w - 0.5, h);
        if (highlighted) {
            SetColour(port, palette->GetColor(1));
            port->fillrect(x + 2.5, y + 2, w - 4.5, h - 4);
        }
    } else {
        // Later choices replace earlier ones: entry 0, then the header's entry or else the cell's
        // own format colour, then the highlight. A header cell's format colour is not asked for.
        RealAGMColor fill = palette->GetColor(0);
        PMReal red, green, blue;
        if (cell->HasState(ITBTabularData::kCellHeader)) {
            fill = palette->GetColor(10);
        } else if (const ITBCellFormattingOptions* options = cell->GetFormattingOptions();
                   options && options->GetUIRGBValues(red, green, blue)) {
            fill = RealAGMColor{red, green, blue};
        }
        if (highlighted) fill = palette->GetColor(1);
        SetColour(port, fill);
        port->fillrect(x + 0.5, y, w - 0.5, h);
    }

    // The baseline lies 6 above the bottom, or 4 in rows of 16: 14 below the top for a height of
    // 20 and 12 for a height of 16.
    PMPoint origin(x + 4, y + h - 6 + (h == 16 ? 2 : 0));
    bool modified = cell->HasState(ITBTabularData::kCellUpdatedByUser);
    PMString text(cell->GetContent());
    if (Utils<ITBUtils> utils; utils) utils->DecodeEntities(text);
    int16 flag = 0;
    // When the project has a local update for the cell, its flag alone decides: 0 marks the cell
    // as modified, any other value clears even a mark from the cell's own state.
    if (paint.fProject && paint.fProject->GetLocalUpdateContent(record, field, cell->GetCommand(), text, flag))
        modified = flag == 0;

    PMReal textWidth = w;
    if (cell->HasState(ITBTabularData::kCellImage)) {
        // The sprite gets whole pixels, each edge cut separately: x = 10.6 and w = 60.7 give 10 to
        // 71.
        const PMRect place(Whole(x), Whole(y), Whole(x + w), Whole(y) + h);
        paint.fController->PlaceImageSprite(record, field, place, paint.fData->GetComputedFieldCommand(cell));
        SetColour(port, palette->GetColor(kImageMarkerEntry));
        port->newpath();
        port->rectpath(x + 4, y + 5, 10, 10);
        port->stroke();
        Line(port, x + 4, y + 5, x + 14, y + 15);
        Line(port, x + 14, y + 5, x + 4, y + 15);
        // The marker box ends 14 in, so the text moves 15 to the right and loses the same width.
        origin.X() += 15;
        textWidth -= 15;
    }
    // 9 is the text's margin, 4 before and 5 after. An image cell narrower than 24 therefore shows
    // its marker without text.
    if (textWidth >= 9) {
        text.SetTranslatable(kFalse);
        TBUIRecordRowCells::FitCellText(textWidth - 9, paint.fContext, text, *paint.fFont);
        StringUtils::PMDrawString(paint.fContext, origin, text, *paint.fFont, paint.fTextColourID);
    }

    port->setlinewidth(1);
    SetDash(port, 2, 3);
    SetColour(port, palette->GetColor(2));
    // Each cell strokes its right and bottom edges; the left edge is added in column 0 and the top
    // edge in row 0 only, so neighbours do not stroke a shared edge twice.
    if (column == 0) Line(port, x, y, x, y + h);
    port->newpath();
    port->moveto(x, y + h - 0.5);
    port->lineto(x + w - 0.5, y + h - 0.5);
    port->lineto(x + w - 0.5, y);
    if (row == 0) port->lineto(x, y);
    port->stroke();
    SetSolid(port);

    // A veil of 80 percent in the plain ground colour over the finished cell lets its content show
    // through faintly.
    if (cell->HasState(ITBTabularData::kCellHidden)) {
        port->setopacity(0.8);
        SetColour(port, palette->GetColor(0));
        port->fillrect(x + 1, y + 1, w - 0.5, h - 0.5);
        port->setopacity(1);
    }
    // Drawn after the veil, so the blue frame keeps its full strength on a hidden cell too.
    if (modified) {
        SetDash(port, 3, 3);
        port->setrgbcolor(0, 0, 1);
        port->setlinewidth(2);
        port->newpath();
        port->rectpath(x + 2, y + 2, w - 3, h - 3);
        port->stroke();
        SetSolid(port);
        port->setlinewidth(1);
    }
}

}  // namespace

// Walks the visible rows from fViewTopRow downwards, with index and y moving together, and acts on
// component rows only. A component is drawn at the first visible row that holds one of its cells;
// that row also gives the component's place and first table row. Components of fixed header
// columns are collected on the way and drawn after the walk.
void TBUITableControlView::DrawComponentRows(const Paint& paint) const
{
    InterfacePtr<ITBUIInterfaceColors> palette = QueryComponentPalette();
    ITBTableController* model = paint.fModel;
    if (!palette || !model) return;
    IGraphicsPort* port = paint.fPort;
    const PMRect& b = paint.fBox;
    const int32 rowHeader = model->GetLeftOffset();
    InterfacePtr<ITBDSVFieldViewList> views(model, IID_ITBDSVFIELDVIEWLIST);
    const int32 headerColumns = views ? views->GetHeaderCount() : 0;
    const int32 frozen = GetHeaderColumnsWidth(model);
    const int32 left = Whole(b.Left());
    const int32 right = Whole(b.Right());

    // Holds the components already met, deferred ones included, so the later rows they cover do
    // not draw them again.
    std::set<const ITBTableComponent*> drawn;
    struct Deferred {
        ITBTableComponent* fComponent;
        TBComponentRow* fRow;
        int32 fFirstRow;
    };
    std::vector<Deferred> deferred;
    int32 index = fViewTopRow;
    for (PMReal y = b.Top() + fHeaderHeight; y < b.Bottom(); ++index, y += fCellHeight) {
        TBTableRow* row = model->GetRow(index);
        if (row && row->GetRowType() == TBTableRow::kUncountedRow) {
            auto* components = static_cast<TBComponentRow*>(row);
            const int32 yi = Whole(y);
            bool allLast = true;
            for (const TBComponentCell* entry : components->GetCells()) {
                ITBTableComponent* component = entry->GetComponent();
                // Checked before the test for drawn components, since one drawn from an earlier
                // row still decides whether this row closes the block. Of 3 rows, row 2 is the
                // last (3 == 2 + 1) and row 1 is not.
                if (entry->GetRowCount() != entry->GetRow() + 1) allLast = false;
                if (!component || !drawn.insert(component).second) continue;
                // A component whose first rows lie above the top row starts above it.
                PMRect rect(left, yi, right, Whole(y + fCellHeight));
                rect.MoveRel(0, -PMReal(component->GetRowHeight()) * entry->GetRow());
                // Must be set before the component is drawn, as both drawing methods start from
                // its adjusted draw rectangle. With a component row height of 20, its row 2 met at
                // y = 100 puts the top at 60.
                component->SetDrawRect(rect);
                // The component's rows run on from its owner: this row shows its entry->GetRow()-th.
                const int32 firstRow = index - entry->GetRow();
                if (component->IsPartOfPanelFixedHeader(model))
                    deferred.push_back({component, components, firstRow});
                else
                    DrawComponent(paint, components, component, firstRow);
            }
            // Painted after this row's components so that the strip and the ground of the fixed
            // columns cover whatever reaches under them. The deferred components then go on top of
            // that ground.
            if (rowHeader > 0) {
                port->gsave();
                port->setlinewidth(1);
                port->setopacity(1);
                SetColour(port, palette->GetColor(0));
                port->fillrect(left, yi + fOnePixel, rowHeader, fCellHeight);
                if (headerColumns > 0 && frozen != 0) {
                    SetColour(port, palette->GetColor(10));
                    port->fillrect(left + rowHeader, yi + fOnePixel, frozen, fCellHeight);
                    SetColour(port, palette->GetColor(2));
                    Line(port, left + rowHeader + frozen, yi, left + rowHeader + frozen, yi + fCellHeight);
                }
                SetColour(port, palette->GetColor(3));
                Line(port, left + rowHeader, yi, left + rowHeader, yi + fCellHeight);
                port->grestore();
            }
            // No component continues below this row.
            if (allLast) {
                SetColour(port, palette->GetColor(2));
                Line(port, left, yi + fCellHeight, right, yi + fCellHeight);
            }
        }
        // A row height of 0 would never reach the bottom.
        if (fCellHeight <= PMReal(0)) break;
    }
    // Components of the fixed header columns lie over those that scroll beneath them.
    for (const Deferred& later : deferred) DrawComponent(paint, later.fRow, later.fComponent, later.fFirstRow);
}

// Chooses the drawing by component type; a component of another type draws nothing, though its
// rows still get their header strip and closing line.
void TBUITableControlView::DrawComponent(const Paint& paint, TBComponentRow* row, ITBTableComponent* component,
                                         int32 firstRow) const
{
    switch (component->GetComponentType()) {
        case ITBTableComponent::kTabular:
            DrawTabularComponent(paint, row, component, firstRow);
            break;
        case ITBTableComponent::kImageStrip:
            DrawImageComponent(paint, row, component);
            break;
        default:
            break;
    }
}

// Draws square previews from the left until the images or the width run out, then fades the right
// end if anything was cut off. The strip's height is the panel's preview size, whatever height the
// draw rectangle had. Without a project or a palette nothing is drawn.
void TBUITableControlView::DrawImageComponent(const Paint& paint, TBComponentRow*, ITBTableComponent* component) const
{
    const int32 size = GetPanelImagePreviewSize();
    InterfacePtr<ITBPanelUtils> panelUtils(this, IID_ITBPANELUTILS);
    InterfacePtr<ITBProject> project(panelUtils ? panelUtils->QueryProject() : nullptr);
    InterfacePtr<ITBUIInterfaceColors> palette = QueryComponentPalette();
    if (!project || !palette) return;
    IGraphicsPort* port = paint.fPort;
    PMRect r = component->GetAdjustedDrawRect(paint.fModel, nullptr);
    r.Bottom() = r.Top() + size;

    port->gsave();
    // The strip never paints into the header band.
    PMRect clip(r.Left() - 1, std::max(r.Top() + 1, paint.fBox.Top() + fHeaderHeight + 1), r.Right(), r.Bottom());
    Clip(port, clip);
    const int32 count = component->GetImageCount();
    const int32 selected = component->GetSelectedImageIndex();
    bool clipped = false;
    int32 shown = 0;
    // In a strip 250 wide with previews of 100, cells start at 0, 100 and 200. The third crosses
    // the edge and sets clipped; with only two images nothing is cut.
    for (PMRect cell(r.Left(), r.Top(), r.Left() + size, r.Top() + size); cell.Left() < r.Right() && shown < count;
         cell.MoveRel(size, 0), ++shown) {
        if (cell.Right() > r.Right()) clipped = true;
        component->DrawImage(shown, port, cell, shown == selected ? 1 : 0, 1);
    }
    // Catches images that lie wholly beyond the right edge and never entered the loop.
    if (shown < count) clipped = true;
    port->grestore();

    // A fresh state is needed here: the clip for the previews would cut off the border on the
    // right edge and the 1 above the top, and it could not be widened in place.
    port->gsave();
    Clip(port, PMRect(r.Left(), r.Top() - 1, r.Right() + 1, r.Bottom()));
    if (clipped) {
        RealAGMColor fade;
        InterfacePtr<IInterfaceColors> host(GetExecutionContextSession(), IID_IINTERFACECOLORS);
        if (host) host->GetRealAGMColor(kStripFadeColourID, fade);
        SetColour(port, fade);
        port->setlinewidth(1);
        // Ten lines, from full opacity on the right edge down to 0.1 at 9 inside it, make the
        // strip seem to fade out.
        for (int32 i = 0; i < 10; ++i) {
            port->setopacity(1 - 0.1 * i);
            Line(port, r.Right() - i, r.Top() + fOnePixel, r.Right() - i, r.Top() + size);
        }
    }
    // The fade leaves the opacity at 0.1, which would make the border lines almost invisible.
    port->setopacity(1);
    port->setlinewidth(1);
    SetColour(port, palette->GetColor(2));
    Line(port, r.Right(), r.Top(), r.Right(), r.Top() + size);
    Line(port, r.Left(), r.Top() - 1, r.Left(), r.Top() + size);
    port->grestore();
}

// Draws a table component: it collects what all cells share, sets the clip, paints the title if
// there is room for one, then the cells that have a place in the paint area. firstRow is the table
// index of the component's row 0 as the row walk worked it out, and it is checked before use.
void TBUITableControlView::DrawTabularComponent(const Paint& paint, TBComponentRow* row,
                                                ITBTableComponent* component, int32 firstRow) const
{
    IGraphicsPort* port = paint.fPort;
    ITBTableController* model = paint.fModel;
    const PMRect& b = paint.fBox;
    port->gsave();
    InterfacePtr<ITBPanelUtils> panelUtils(this, IID_ITBPANELUTILS);
    InterfacePtr<ITBProject> project(panelUtils ? panelUtils->QueryProject() : nullptr);
    InterfacePtr<ITBUITableRenderer> renderer(this, IID_ITBUITABLERENDERER);
    InterfacePtr<ITBUITableController> controller(this, IID_ITBUITABLECONTROLLER);
    InterfacePtr<ITBUIInterfaceColors> palette = QueryComponentPalette();
    InterfacePtr<ITBUIInterfaceFonts> fonts(GetExecutionContextSession(), IID_ITBUIINTERFACEFONTS);
    if (!renderer || !controller || !palette || !fonts) {
        // The state was saved before the queries, so this early way out has to restore it as well.
        port->grestore();
        return;
    }
    const InterfaceFontInfo& font = fonts->GetFont();
    const int32 textColourID = palette->GetHighlightedTextColorID();
    const int32 h = component->GetRowHeight();
    const int32 rows = component->GetRowCount();
    const int32 columns = component->GetColumnCount();

    int16 inFrozenColumn = 0;
    const PMRect d = component->GetAdjustedDrawRect(model, &inFrozenColumn);
    PMRect clip = b;
    // Cells that scroll never paint over the frozen columns.
    if (!inFrozenColumn && project)
        clip.Left() = b.Left() + GetHeaderColumnsWidth(model) + TBTableComponent::kRowHeaderWidth;
    // A component in the fixed columns keeps the full box, as it belongs in the very area the
    // others are kept out of.
    Clip(port, clip);

    const PMString& name = component->GetFieldName();
    // A component without a field name counts as having its column selected, so the owner's
    // selection alone can highlight its cells.
    const bool columnSelected = name.IsEmpty() || model->IsColumnSelected(name);
    PMReal x, y, w;
    // The title takes its place and width from cell (0, 0) and is left out when that cell has
    // none. For a cell at y = 100 and a row height of 20 its ground starts at 81 and its baseline
    // is at 94.
    if (component->GetTopOffset() && component->GetXY(0, 0, x, y, w, d)) {
        y -= 20;
        SetColour(port, palette->GetColor(10));
        port->fillrect(x + 1, y + 1, w - 1, h);
        PMString title(name);
        title.SetTranslatable(kFalse);
        StringUtils::PMEllipsizeString(paint.fContext, w - 8, title, font);
        StringUtils::PMDrawString(paint.fContext, PMPoint(x + 4, y + h - 6), title, font, textColourID);
    }

    ITBTabularData* data = component->GetTabularData();
    TBExpandedRecordRow* owner = row->GetOwner();
    const TabularPaint cells{port,
                             paint.fContext,
                             palette.get(),
                             &font,
                             controller.get(),
                             project.get(),
                             component,
                             data,
                             textColourID,
                             h,
                             owner && owner->IsSelected() != 0,
                             columnSelected};
    // Without an owner the component is the whole table: its rows start at the top. The row
    // walk's index is taken when the row before it is the owner, so a paint need not look the
    // owner up among all rows once per component.
    const bool walked = firstRow >= 0 && (owner ? firstRow > 0 && model->GetRow(firstRow - 1) == owner : firstRow == 0);
    // A first row of 8 is trusted when row 7 is the owner; otherwise the owner is looked up and
    // the row after it is taken.
    const int32 first = walked ? firstRow : model->IndexOfRow(owner) + 1;
    // The clip still includes the header band, so a cell whose top lies above this line is left
    // out whole instead of being cut.
    const PMReal headerBottom = b.Top() + model->GetHeaderHeight();
    for (int32 j = 0; data && j < rows; ++j) {
        // Component row j is also a row of the table, and that row's selection is what can
        // highlight single cells.
        TBTableRow* shown = model->GetRow(first + j);
        if (!shown) continue;
        const bool rowSelected = shown->IsSelected() != 0;
        for (int32 c = columns - 1; c >= 0; --c) {
            // A cell covered by a merged neighbour has no place: the cells left of it still do.
            if (!component->GetXY(j, c, x, y, w, d)) continue;
            if (!Intersects(PMRect(x, y, x + w, y + kCellTestHeight), b) || y < headerBottom) continue;
            // A place without a cell in the data stays unpainted.
            if (ITBTabularData::ICell* cell = data->GetCell(j, c))
                DrawTabularCell(cells, cell, j, c, rowSelected, x, y, w);
        }
    }
    port->grestore();
}
