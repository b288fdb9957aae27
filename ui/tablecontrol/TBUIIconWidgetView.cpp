/*
 * Draws the widget's icon and loads it only when a draw needs it. EnsureIconLoaded compares the
 * current resource ID with the one last loaded, and a resource ID of 0 ends the draw before that
 * step.
 */
#include "TBUIIconWidgetView.h"

#include "TBUIID.h"
#include "drawing/IGraphicsPort.h"
#include "objectmodel/InterfaceFactory.h"
#include "ui/AGMGraphicsContext.h"

REGISTER_IMPLEMENTATION(TBUIIconWidgetView, kTBUIIconWidgetViewImpl)

void TBUIIconWidgetView::Draw(IViewPort* viewPort, const RectRegion* updateRegion)
{
    AGMGraphicsContext context(viewPort, this, updateRegion);
    IGraphicsPort* port = context.GetGraphicsPort();
    if (!port || GetRsrcID().Get() == 0) return;
    EnsureIconLoaded();
    port->gsave();
    fIcon.Draw(viewPort, GetBBox(), kFalse, IsEnabled());
    port->grestore();
}

void TBUIIconWidgetView::EnsureIconLoaded()
{
    const uint32 id = GetRsrcID().Get();
    if (fIconLoaded && fLoadedRsrcID == id) return;
    // Nothing is marked as loaded here, so the next draw tries again.
    if (GetRsrcPluginID().Get() == 0) return;
    fIcon.LoadIcon(GetRsrcPluginID(), GetRsrcID(), kTrue, kFalse);
    fIconLoaded = 1;
    fLoadedRsrcID = id;
    ++fLoads;
}
