/*
 * Paints the whole table control on each Draw call. Draw hides the image sprites, lets the
 * controller fit the table to its frame and copies the model's measures into the view's fields,
 * then PaintControl fills one Paint record and hands it to the drawing steps. DrawBody completes
 * that record with the first visible column and its offset, so it has to run before the header and
 * row drawing that reads them. The scroll bar pointers are the only interfaces the view keeps
 * between paints; they are looked up on demand and released in the destructor.
 */
#include "TBUITableControlView.h"

#include "ITBDSVGroupOptions.h"
#include "ITBDSVFieldViewList.h"
#include "ITBDSVSearchResults.h"
#include "ITBDSVUtils.h"
#include "ITBImageSprite.h"
#include "ITBPanelUtils.h"
#include "ITBPreferences.h"
#include "ITBProject.h"
#include "ITBProjectUtils.h"
#include "ITBTableController.h"
#include "ITBTableControllerAccess.h"
#include "ITBTextUtils.h"
#include "ITBUIInterfaceColors.h"
#include "ITBUITableController.h"
#include "ITBUITableRenderer.h"
#include "TBID.h"
#include "TBUIDrawing.h"
#include "TBUITableController.h"
#include "drawing/IGraphicsPort.h"
#include "drawing/IViewPort.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "ui/AGMGraphicsContext.h"
#include "ui/ICounterControlData.h"
#include "ui/IPanelControlData.h"
#include "ui/ITextControlData.h"
#include "ui/IWidgetParent.h"

REGISTER_IMPLEMENTATION(TBUITableControlView, kTBUITableControlViewImpl)

namespace {

using TBUIDrawing::Line;
using TBUIDrawing::SetColour;
using TBUIDrawing::Whole;

constexpr WidgetID kQuickSearchBoxID{0xe54b2};

InterfacePtr<ITBUIInterfaceColors> QueryPalette()
{
    return InterfacePtr<ITBUIInterfaceColors>(GetExecutionContextSession(), IID_ITBUIINTERFACECOLORS);
}

// The pointer comes back with a reference that the caller has to give back, so callers put it
// straight into an InterfacePtr. It is null when the widget has no parent interface.
IPanelControlData* QueryParentPanelOf(const IPMUnknown* widget)
{
    InterfacePtr<IWidgetParent> parent(widget, IID_IWIDGETPARENT);
    return parent ? static_cast<IPanelControlData*>(parent->QueryParentFor(IID_IPANELCONTROLDATA)) : nullptr;
}

// FindWidget's result is only borrowed, while QueryInterface adds a reference that passes to the
// caller. A null panel and an unknown widget both give null.
ICounterControlData* QueryCounter(IPanelControlData* panel, const WidgetID& id)
{
    IControlView* widget = panel ? panel->FindWidget(id, 9999) : nullptr;
    return widget ? static_cast<ICounterControlData*>(widget->QueryInterface(IID_ICOUNTERCONTROLDATA)) : nullptr;
}

}  // namespace

TBUITableControlView::TBUITableControlView(IPMUnknown* boss) : DVControlView(boss) {}

// Gives back the references that FindScrollBars stored in plain pointers; nothing else releases
// them.
TBUITableControlView::~TBUITableControlView()
{
    if (fVerticalScrollBar) fVerticalScrollBar->Release();
    if (fHorizontalScrollBar) fHorizontalScrollBar->Release();
}

ITBTableController* TBUITableControlView::QueryTableController() const
{
    InterfacePtr<ITBTableControllerAccess> access(this, IID_ITBTABLECONTROLLERACCESS);
    return access ? access->QueryTableController() : nullptr;
}

void TBUITableControlView::Draw(IViewPort* viewPort, const RectRegion* updateRegion)
{
    const PMReal scale = GetDisplayScale();
    // The size of one device pixel in view units: a scale of 2 gives 0.5. A scale of zero or less
    // gives 1 instead of a division by zero.
    fOnePixel = scale > PMReal(0) ? PMReal(1) / scale : PMReal(1);

    InterfacePtr<IWidgetParent> parent(this, IID_IWIDGETPARENT);
    InterfacePtr<ITBUITableRenderer> renderer(this, IID_ITBUITABLERENDERER);
    InterfacePtr<ITBUITableController> controller(this, IID_ITBUITABLECONTROLLER);
    if (!parent || !renderer || !controller) return;
    // Image sprites start each paint hidden, so one whose cell has scrolled away does not stay at
    // its former place.
    controller->UnplaceImageSprites();
    renderer->AttachController(controller);

    InterfacePtr<ITBTableController> model(QueryTableController());
    if (!model) return;
    // The lookup is repeated at each paint for as long as either bar is missing. Without a parent
    // panel the paint ends here.
    if (!fVerticalScrollBar || !fHorizontalScrollBar) {
        InterfacePtr<IPanelControlData> panel(QueryParentPanelOf(this));
        if (!panel) return;
        FindScrollBars(model);
    }
    fCellHeight = model->GetCellHeight();

    // A table without panel utilities keeps whatever header height its model already has. Missing
    // preferences count as tabs switched off, which gives 20.
    InterfacePtr<ITBPanelUtils> panelUtils(this, IID_ITBPANELUTILS);
    if (panelUtils) {
        InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
        // The configuration tab strip takes the upper 20 pixels when it is on.
        model->SetHeaderHeight(preferences && preferences->GetConfigurationTabSettings() ? 40 : 20);
        InterfacePtr<ITBDSVGroupOptions> groups(panelUtils->GetDSVUIDRef(), IID_ITBDSVGROUPOPTIONS);
        if (groups) NormaliseQuickSearch();
    }
    // Fitting comes before the header height, table width and exposed rows are read, so the copies
    // below match the fitted model, and the scroll bars are updated after that.
    controller->FitToFrame();
    fHeaderHeight = model->GetHeaderHeight();
    fTableWidth = model->GetTableWidth();
    fExposedRows = model->GetNumberOfExposedRows();
    controller->UpdateScrollBars();
    PaintControl(viewPort, updateRegion, model, controller, renderer);
    renderer->EndDraw();
}

// Looks up only the bar that is still missing. Querying a bar already held would overwrite its
// pointer and lose the reference the destructor has to release.
void TBUITableControlView::FindScrollBars(ITBTableController* model)
{
    InterfacePtr<IPanelControlData> panel(QueryParentPanelOf(this));
    if (!fVerticalScrollBar) fVerticalScrollBar = QueryCounter(panel, GetVerticalScrollBarID(model));
    if (!fHorizontalScrollBar) fHorizontalScrollBar = QueryCounter(panel, GetHorizontalScrollBarID(model));
}

void TBUITableControlView::NormaliseQuickSearch()
{
    InterfacePtr<IPanelControlData> panel(QueryParentPanelOf(this));
    InterfacePtr<ITBPanelUtils> panelUtils(this, IID_ITBPANELUTILS);
    InterfacePtr<ITBDSVSearchResults> search(panelUtils ? panelUtils->GetDSVUIDRef() : UIDRef(),
                                             IID_ITBDSVSEARCHRESULTS);
    InterfacePtr<ITBDSVUtils> utils(panelUtils ? panelUtils->QueryDSVUtils() : nullptr);
    IControlView* box = panel ? panel->FindWidget(kQuickSearchBoxID, 9999) : nullptr;
    InterfacePtr<ITextControlData> text(box, IID_ITEXTCONTROLDATA);
    Utils<ITBTextUtils> textUtils;
    if (!search || !utils || !text || !textUtils) return;
    PMString cleaned = text->GetString();
    textUtils->CleanContent(cleaned);
    // The box is left alone when the cleaned text is already the search term or when cleaning
    // changed nothing. As this runs inside Draw, an unconditional Invalidate would ask for another
    // paint after each paint.
    if (cleaned == search->GetSearchTerm() || cleaned == text->GetString()) return;
    text->SetString(cleaned, kTrue, kFalse);
    box->Invalidate();
}

// Decides between the rows and the load-failed state. A table that lacks a parent, a panel or
// panel utilities counts as usable; otherwise a loaded project and at least one field view are
// required.
bool TBUITableControlView::IsDataSourceUsable() const
{
    InterfacePtr<IWidgetParent> parent(this, IID_IWIDGETPARENT);
    InterfacePtr<IPanelControlData> panel(QueryParentPanelOf(this));
    InterfacePtr<IControlView> panelView(panel, IID_ICONTROLVIEW);
    InterfacePtr<ITBPanelUtils> panelUtils(this, IID_ITBPANELUTILS);
    // Tables in dialogs.
    if (!parent || !panel || !panelView || !panelUtils) return true;
    InterfacePtr<ITBProjectUtils> projectUtils(panelUtils->QueryProjectUtils());
    InterfacePtr<ITBProject> project(panelUtils->QueryProject());
    if (!projectUtils || !project || !project->IsLoaded()) return false;
    InterfacePtr<ITBDSVUtils> utils(panelUtils->QueryDSVUtils());
    if (!utils) return false;
    // The view's data is started the first time it is asked for.
    utils->FireUpIfNeeded();
    InterfacePtr<ITBDSVFieldViewList> views(panelUtils->GetDSVUIDRef(), IID_ITBDSVFIELDVIEWLIST);
    return views && views->Length() > 0;
}

void TBUITableControlView::PaintControl(IViewPort* viewPort, const RectRegion* updateRegion,
                                        ITBTableController* model, ITBUITableController* controller,
                                        ITBUITableRenderer* renderer)
{
    InterfacePtr<IGraphicsPort> port(viewPort, IID_IGRAPHICSPORT);
    if (!port) return;
    // The host's port draws in window coordinates, where the box is: no origin to move.
    AGMGraphicsContext context(viewPort, this, updateRegion);
    AGMGraphicsContext textContext(viewPort, this, nullptr);
    // The record points to textContext, a local of this call, so a Paint must not be kept after
    // PaintControl returns.
    Paint paint{model, controller, renderer, port, &textContext, updateRegion, GetBBox()};
    // The order of these calls is the stacking order: borders go over the rows, and sprites over
    // the borders.
    DrawHeaderGrid(paint);
    DrawBody(paint);
    DrawBorders(paint);
    port->gsave();
    DrawSprites(paint);
    port->grestore();
    DrawFreeSprites(paint);
}

// Takes one unit off each side whose border flag is set: 1 left, 2 right, 4 top, 8 bottom. With
// flags 5, a box from (0, 0) to (100, 50) becomes (1, 1) to (100, 50).
PMRect TBUITableControlView::GetInnerRect(ITBTableController* model, const PMRect& box) const
{
    const int16 flags = model->GetFlagValue();
    PMRect inner = box;
    if (flags & 1) inner.Left() += 1;
    if (flags & 2) inner.Right() -= 1;
    if (flags & 4) inner.Top() += 1;
    if (flags & 8) inner.Bottom() -= 1;
    return inner;
}

// Clipping can only narrow the port's current clip, and grestore is what widens it again, so call
// this between gsave and grestore.
void TBUITableControlView::ClipTo(IGraphicsPort* port, const PMRect& rect) const
{
    port->newpath();
    port->rectpath(rect.Left(), rect.Top(), rect.Width(), rect.Height());
    port->clip();
}

// Turns the bar's value into the unit of the column widths: value 3 with multiplier 20 gives 60. A
// disabled bar counts as unscrolled whatever value it still holds.
int32 TBUITableControlView::GetHorizontalScrollOffset(ITBTableController* model) const
{
    if (!fHorizontalScrollBar) return 0;
    InterfacePtr<IControlView> bar(fHorizontalScrollBar, IID_ICONTROLVIEW);
    if (!bar || !bar->IsEnabled()) return 0;
    return fHorizontalScrollBar->GetValue() * model->GetHScrollBarMultiplier();
}

// With widths 50 and 80 and offset 70, the second column spans 50 to 130, so the result is column
// 1 with column offset -20. A negative offset or one past the last column returns false and leaves
// both outputs untouched, so callers must give them values beforehand.
bool TBUITableControlView::FindColumnAtOffset(ITBTableController* model, int32 offset, int32* column,
                                              int32* columnOffset) const
{
    int32 start = 0;
    for (int32 i = 0; i < model->GetNumberOfColumns(); ++i) {
        const int32 width = model->GetColumnWidth(i);
        // The range excludes its right end, so an offset on a boundary belongs to the next column,
        // and a column of width 0 is never found.
        if (start <= offset && offset < start + width) {
            *column = i;
            *columnOffset = start - offset;
            return true;
        }
        start += width;
    }
    return false;
}

void TBUITableControlView::DrawHeaderGrid(const Paint& paint) const
{
    InterfacePtr<ITBUIInterfaceColors> palette = QueryPalette();
    if (!palette) return;
    IGraphicsPort* port = paint.fPort;
    const PMRect& box = paint.fBox;
    port->gsave();
    SetColour(port, palette->GetColor(2));
    ClipTo(port, GetInnerRect(paint.fModel, box));
    const PMReal left = box.Left() + paint.fModel->GetLeftOffset();
    const PMReal top = box.Top();
    int32 column = 0;
    int32 columnOffset = 0;
    port->newpath();
    // The grid takes its position from the scroll bar, whereas DrawBody takes it from the model's
    // left position. Code that changes scrolling has to keep the two in step, or the separators no
    // longer line up with the columns.
    if (FindColumnAtOffset(paint.fModel, GetHorizontalScrollOffset(paint.fModel), &column, &columnOffset)) {
        PMReal x = left + columnOffset;
        for (; column < paint.fModel->GetNumberOfColumns() && x < box.Right(); ++column) {
            int32 width = paint.fModel->GetColumnWidth(column);
            // A width of 0 means the column takes the rest of the box: with x at 300 and the right
            // edge at 500 it becomes 200, which also ends the loop.
            const PMReal w = width == 0 ? box.Right() - x : PMReal(width);
            // Separators cover only the lowest 20 units of the header. With a height of 40 they
            // run from 20 to 40 and leave the tab strip above free.
            port->moveto(x + w, top + fHeaderHeight - 20);
            port->lineto(x + w, top + fHeaderHeight);
            x += w;
        }
    }
    // The path was opened before the column search, so this line under the header is drawn even
    // when no column was found.
    port->moveto(box.Left(), top + fHeaderHeight);
    port->lineto(box.Right(), top + fHeaderHeight);
    port->stroke();
    port->grestore();
}

void TBUITableControlView::DrawBody(Paint& paint)
{
    fViewTopRow = paint.fModel->GetViewTopRow();
    fViewLeft = paint.fModel->GetViewLeftPosition();
    // No column lies under the left position when, for instance, the table has no columns; drawing
    // then starts at column 0, unshifted.
    if (!FindColumnAtOffset(paint.fModel, fViewLeft, &paint.fFirstColumn, &paint.fColumnOffset)) {
        paint.fFirstColumn = 0;
        paint.fColumnOffset = 0;
    }
    // The load-failed state replaces header and rows alike, while the borders and sprites are
    // still painted by PaintControl.
    if (!IsDataSourceUsable()) {
        DrawLoadFailed(paint);
        return;
    }
    if (fHeaderHeight > PMReal(0)) DrawHeader(paint);
    DrawRows(paint);
    DrawComponentRows(paint);
}

void TBUITableControlView::DrawBorders(const Paint& paint) const
{
    InterfacePtr<ITBUIInterfaceColors> palette = QueryPalette();
    if (!palette) return;
    // The right border is always drawn; only the model's own flags give up the inner
    // rectangle's right pixel.
    const int16 flags = static_cast<int16>(paint.fModel->GetFlagValue() | 2);
    // A negative flag value suppresses the borders altogether, including the right one that is
    // otherwise forced on.
    if (paint.fModel->GetFlagValue() < 0) return;
    IGraphicsPort* port = paint.fPort;
    const PMRect& b = paint.fBox;
    port->gsave();
    SetColour(port, palette->GetColor(3));
    port->setlinewidth(1);
    // The half unit centres a line of width 1 on the border strip: with a left edge of 10 it runs
    // at 10.5 and covers 10 to 11, the strip GetInnerRect leaves out for that flag.
    if (flags & 1) Line(port, b.Left() + 0.5, b.Bottom() - 0.5, b.Left() + 0.5, b.Top() + 0.5);
    if (flags & 4) Line(port, b.Left() + 0.5, b.Top() + 0.5, b.Right() - 0.5, b.Top() + 0.5);
    if (flags & 2) Line(port, b.Right() - 0.5, b.Bottom() - 0.5, b.Right() - 0.5, b.Top() + 0.5);
    if (flags & 8) Line(port, b.Right() - 0.5, b.Bottom() - 0.5, b.Left() + 0.5, b.Bottom() - 0.5);
    port->grestore();
}

void TBUITableControlView::DrawSprites(const Paint& paint) const
{
    const auto& sprites = paint.fModel->GetOverlaySprites();
    const PMRect inner = GetInnerRect(paint.fModel, paint.fBox);
    const int32 rowHeader = paint.fModel->GetLeftOffset();
    const int32 frozen = GetHeaderColumnsWidth(paint.fModel);
    for (int32 i = 0; i < sprites.Length(); ++i) {
        ITBTableSprite* sprite = sprites.GetAt(static_cast<uint32>(i));
        if (!sprite) continue;
        PMRect clip = inner;
        clip.Top() += fHeaderHeight;
        bool clipped = true;
        // The scrolling and frozen clips meet at one edge. With an inner left of 1, a row header
        // of 30 and frozen columns of 100, the frozen clip ends at 131 and the scrolling one
        // begins there.
        switch (sprite->GetClipKind()) {
            case ITBTableSprite::kClipScrollingColumns:
                clip.Left() += rowHeader + frozen;
                break;
            case ITBTableSprite::kClipFrozenColumns:
                clip.Right() = clip.Left() + rowHeader + frozen;
                break;
            case ITBTableSprite::kClipAllColumns:
                clip.Left() += rowHeader;
                break;
            // Other kinds get no clip from the view and may therefore also cover the header and
            // the borders.
            default:
                clipped = false;
                break;
        }
        // One clip per sprite: a later sprite is not hidden by an earlier one's clip.
        paint.fPort->gsave();
        if (clipped) ClipTo(paint.fPort, clip);
        sprite->Draw(paint.fPort, paint.fContext);
        paint.fPort->grestore();
    }
}

void TBUITableControlView::DrawFreeSprites(const Paint& paint) const
{
    // The model hands its list out read-only; the view retires the sprites that have ended.
    auto& sprites = const_cast<ITBTableController::SpriteList&>(paint.fModel->GetSprites());
    for (int32 i = 0; i < sprites.Length();) {
        ITBTableSprite* sprite = sprites.GetAt(static_cast<uint32>(i));
        if (sprite) sprite->Draw(paint.fPort, paint.fContext);
        // The test comes after drawing, so a sprite that has ended is still drawn once before it
        // leaves the list.
        if (sprite && !sprite->IsAlive()) {
            // The index stays put after a removal because the next sprite moves into this place:
            // if B goes from A, B, C, then C is now at 1 and is drawn next.
            sprites.Remove(static_cast<uint32>(i));
            continue;
        }
        ++i;
    }
}
