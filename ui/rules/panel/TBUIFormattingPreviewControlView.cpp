/*
 * Draw fetches the rule, its preview stream and a local image cache anew each time, so the widget
 * keeps no state between repaints.
 */
#include "TBUIFormattingPreviewControlView.h"

#include "ITBRuleData.h"
#include "TBUIID.h"
#include "TBUIImageCache.h"
#include "base/IPMStream.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "ui/AGMGraphicsContext.h"
#include "ui/IWidgetParent.h"

REGISTER_IMPLEMENTATION(TBUIFormattingPreviewControlView, kTBUIFormattingPreviewControlViewImpl)

void TBUIFormattingPreviewControlView::Draw(IViewPort* viewPort, const RectRegion* updateRegion)
{
    InterfacePtr<IWidgetParent> parent(this, IID_IWIDGETPARENT);
    // The query's result goes straight into the InterfacePtr, which releases that reference when
    // Draw returns.
    InterfacePtr<ITBRuleData> rule(parent ? static_cast<ITBRuleData*>(parent->QueryParentFor(IID_ITBRULEDATA))
                                          : nullptr);
    if (!rule) return;
    PMRect box = GetBBox();
    // Leaves out the last column and row: a 100 by 80 widget gets a 99 by 79 image.
    box.Right() -= 1;
    box.Bottom() -= 1;
    InterfacePtr<IPMStream> preview(rule->QueryPreview());
    AGMGraphicsContext context(viewPort, this, updateRegion);
    IGraphicsPort* port = context.GetGraphicsPort();
    if (!port) return;
    TBUIImageCache cache(0);
    // CreatePreview returns 0 on success; a null stream skips it through the short circuit.
    if (preview && cache.CreatePreview(preview.get(), static_cast<uint32>(ToDouble(box.Width())),
                                       static_cast<uint32>(ToDouble(box.Height()))) == 0)
        cache.Draw(port, box, kFalse, kTrue);
    else
        TBUIImageCache::FillThumbWithCheckerBoard(port, box);
}
