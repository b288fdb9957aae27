/*
 * Paints the Panorama view and keeps its two scroll bars in step with the entries. Each Draw first
 * fits the bars' ranges to the content, then strokes the frame, then reads the bars' values back
 * as offsets and paints the entries from the first one in view. The data does the stacking and
 * holds the selection; this class passes it the offsets and hands each entry its selected flag.
 * The bars are looked up at the first paint that can proceed and held until the view is destroyed.
 */
#include "TBUIPanoramaControlView.h"

#include "ITBEPanorama.h"
#include "ITBEPanoramaData.h"
#include "TBUIID.h"
#include "TBUIPanoramaShared.h"
#include "drawing/IDrawingMode.h"
#include "drawing/IGraphicsPort.h"
#include "drawing/IInterfaceColors.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"
#include "session/ISubject.h"
#include "ui/AGMGraphicsContext.h"
#include "ui/ICounterControlData.h"
#include "ui/IPanelControlData.h"

#include <algorithm>

REGISTER_IMPLEMENTATION(TBUIPanoramaControlView, kTBUIPanoramaControlViewImpl)

namespace {

constexpr int32 kPanoramaFrameColour = 12;
constexpr PMReal kPanoramaViewTolerance = 1e-8;

int32 PanoramaViewWhole(const PMReal& value)
{
    return static_cast<int32>(ToDouble(value));
}

// The bar's range for content of `content` units shown `visible` at a time.
void PanoramaSetRange(ICounterControlData* bar, int32 content, int32 visible)
{
    // This comes to the larger of the two: content 300 with 100 visible gives 300, content 50 with
    // 100 visible gives 100.
    const int32 maximum = std::max(content - visible, 0) + visible;
    int32 value = std::min(bar->GetValue(), maximum);
    if (maximum != bar->GetMaximum()) {
        bar->SetLimits(bar->GetMinimum(), maximum);
        InterfacePtr<IControlView> view(bar, IID_ICONTROLVIEW);
        // The bar is enabled or disabled only when its maximum changes, and disabled only when
        // there is neither content nor visible space.
        if (view && maximum != 0) {
            view->Enable();
            view->Invalidate();
        } else if (view) {
            view->Disable();
        }
        // Worked out again because the bar's limits have just been set.
        value = std::min(bar->GetValue(), maximum);
    }
    InterfacePtr<ISubject> subject(bar, IID_ISUBJECT);
    if (!subject) return;
    // Pulls the bar back after the content shrank: at value 250, with content down from 300 to 180
    // and 100 visible, it moves to 180.
    if (value != bar->GetValue()) bar->SetValue(value, kTrue, kTrue);
    // A small increment of 0 would leave the mouse wheel without effect, since it multiplies its
    // turns by this.
    if (bar->GetSmallIncrement() <= 0) bar->SetIncrements(1, bar->GetLargeIncrement());
    if (visible != bar->GetVisibleSpan()) {
        bar->SetVisibleSpan(visible);
        // The large increment follows the visible span, so that a large step moves by one view.
        bar->SetIncrements(bar->GetSmallIncrement(), visible);
    }
}

}  // namespace

TBUIPanoramaControlView::~TBUIPanoramaControlView()
{
    // Either bar may still be null if no paint has found it.
    if (fVerticalBar) fVerticalBar->Release();
    if (fHorizontalBar) fHorizontalBar->Release();
}

void TBUIPanoramaControlView::Draw(IViewPort* viewPort, const RectRegion* updateRegion)
{
    AGMGraphicsContext context(viewPort, this, updateRegion);
    IGraphicsPort* port = context.GetGraphicsPort();
    InterfacePtr<IInterfaceColors> colours(GetExecutionContextSession(), IID_IINTERFACECOLORS);
    InterfacePtr<ITBEPanoramaData> data(TBUIPanoramaShared::QueryData(this));
    if (!port || !colours || !data) return;
    // A bar that was not found is looked for again at the next paint; until then its offset counts
    // as 0.
    if (!fVerticalBar || !fHorizontalBar) {
        InterfacePtr<IPanelControlData> panel(TBUIPanoramaShared::QueryPanel(this));
        if (!fVerticalBar) fVerticalBar = TBUIPanoramaShared::QueryBar(panel, TBUIPanoramaShared::kVerticalBarID);
        if (!fHorizontalBar)
            fHorizontalBar = TBUIPanoramaShared::QueryBar(panel, TBUIPanoramaShared::kHorizontalBarID);
    }
    const PMRect own = GetFrame();
    const PMRect frame(0, 0, own.Width(), own.Height());
    port->gsave();
    // The ranges come first because they may move a bar's value, and DrawItems takes its offsets
    // from those values.
    UpdateScrollBars(data);
    DrawFrame(port, frame);
    DrawItems(port, &context, colours, data, frame, updateRegion);
    port->grestore();
}

void TBUIPanoramaControlView::UpdateScrollBars(ITBEPanoramaData* data)
{
    const PMPoint size = data->GetViewSize();
    if (fVerticalBar) {
        const int32 step = data->GetStepAmount();
        // A step of 0 or less in the data leaves the bar's own small increment as it is.
        if (step > 0 && step != fVerticalBar->GetSmallIncrement())
            fVerticalBar->SetIncrements(step, fVerticalBar->GetLargeIncrement());
        PanoramaSetRange(fVerticalBar, data->GetTotalHeight(), PanoramaViewWhole(size.Y()));
    }
    if (fHorizontalBar) PanoramaSetRange(fHorizontalBar, data->GetMaxWidth(), PanoramaViewWhole(size.X()));
}

void TBUIPanoramaControlView::DrawFrame(IGraphicsPort* port, const PMRect& frame) const
{
    port->gsave();
    // A one-unit line is centred on its path, so half a unit of inset keeps it wholly inside the
    // view. In a 200 by 100 view the path runs from 0.5 to 199.5 and from 0.5 to 99.5, and the
    // line covers the outermost unit.
    const PMRect edge(frame.Left() + 0.5, frame.Top() + 0.5, frame.Right() - 0.5, frame.Bottom() - 0.5);
    InterfacePtr<IInterfaceColors> colours(GetExecutionContextSession(), IID_IINTERFACECOLORS);
    RealAGMColor colour;
    if (colours) colours->GetRealAGMColor(kPanoramaFrameColour, colour);
    port->setrgbcolor(colour.red, colour.green, colour.blue);
    port->setlinewidth(1);
    port->newpath();
    port->moveto(edge.Left(), edge.Bottom());
    port->lineto(edge.Left(), edge.Top());
    port->lineto(edge.Right(), edge.Top());
    port->lineto(edge.Right(), edge.Bottom());
    port->lineto(edge.Left(), edge.Bottom());
    port->closepath();
    port->stroke();
    port->grestore();
}

void TBUIPanoramaControlView::DrawItems(IGraphicsPort* port, IGraphicsContext* context, IInterfaceColors* colours,
                                        ITBEPanoramaData* data, const PMRect& frame, const RectRegion* updateRegion)
{
    port->translate(frame.Left(), frame.Top());
    InterfacePtr<IDrawingMode> mode(port, IID_IDRAWINGMODE);
    int32 drawingMode = 1;
    if (mode) mode->ExchangeDrawingMode(drawingMode);
    // Both offsets go to the data before the search below, which stacks the entries from the
    // vertical one.
    data->SetVerticalOffset(fVerticalBar ? fVerticalBar->GetValue() : 0);
    data->SetHorizontalOffset(fHorizontalBar ? fHorizontalBar->GetValue() : 0);
    // The first item in view is the one at the view's top-left, placed as the data stacks it;
    // those above the view are not walked, those below its bottom not painted.
    ITBEPanorama* first = data->FindPanoramaAt(0, static_cast<int32>(ToDouble(frame.Top())));
    // With no entry at the top the index is -1, and the loop then starts at the item count and
    // paints nothing.
    const int32 start = data->GetIndexOf(first);
    // The top may be negative for an entry that is partly scrolled out. With heights 20, 30 and 40
    // and an offset of 35, painting starts with the second entry at -15 and goes on with the third
    // at 15.
    PMReal y = first ? first->GetRect().Top() : frame.Bottom();
    for (int32 i = start < 0 ? data->GetItemCount() : start;
         i < data->GetItemCount() && y < frame.Bottom() - kPanoramaViewTolerance; ++i) {
        ITBEPanorama* item = data->GetPanorama(static_cast<uint32>(i));
        if (!item) continue;
        // The selection is kept by index in the data; the entry needs its flag before Draw, which
        // picks the background by it.
        item->SetSelected(data->IsSelected(i) ? 1 : 0);
        // The draw function counts entries from 1, the data from 0.
        item->Draw(i + 1, port, context, frame, colours, 0, y, data, updateRegion);
        y += item->GetHeight();
    }
    if (mode) mode->ExchangeDrawingMode(drawingMode);
}
