/*
 * Readies a port for one drawing pass: the update area becomes its clip, and the destructor
 * restores the graphics state saved before.
 */
#include "ui/AGMGraphicsContext.h"

#include "drawing/IGraphicsPort.h"
#include "drawing/IViewPort.h"
#include "ui/IControlView.h"

AGMGraphicsContext::AGMGraphicsContext(IViewPort* viewPort, IControlView* view, const RectRegion* updateRegion)
    : fViewPort(viewPort), fPort(viewPort, IID_IGRAPHICSPORT)
{
    const PMRect box = view ? view->GetBBox() : PMRect();
    fUpdate = updateRegion ? *updateRegion : RectRegion(box);
    // Without a view there is no box to cut by, so a given region is kept whole.
    if (view) fUpdate.Intersect(box);
    fTransform = view ? view->GetContentToWindowTransform() : PMMatrix();
    if (!fPort) return;
    fPort->gsave();
    const PMRect clip = fUpdate.GetBounds();
    fPort->rectpath(clip.Left(), clip.Top(), clip.Width(), clip.Height());
    fPort->clip();
}

AGMGraphicsContext::~AGMGraphicsContext()
{
    if (fPort) fPort->grestore();
}
