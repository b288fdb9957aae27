/*
 * Hands the top-level items of a spread to a callback, layer by layer in hierarchy order, leaving
 * out the page layer and the layers the caller rejects.
 */
#include "layout/SpreadItemIteration.h"

#include "layout/IHierarchy.h"
#include "layout/ISpread.h"
#include "layout/ISpreadLayer.h"
#include "objectmodel/InterfacePtr.h"

namespace SpreadItemIteration {

void IterateItems(ISpread* spread, const std::function<bool16(IHierarchy*)>& item,
                  const std::function<bool16(ISpreadLayer*)>& skipLayer)
{
    InterfacePtr<IHierarchy> root(spread, IID_IHIERARCHY);
    if (!root || !item) return;
    for (int32 layerIndex = 0; layerIndex < root->GetChildCount(); ++layerIndex) {
        InterfacePtr<IHierarchy> layer(root->QueryChild(layerIndex));
        InterfacePtr<ISpreadLayer> spreadLayer(layer, IID_ISPREADLAYER);
        if (!layer || !spreadLayer || spreadLayer->IsPagesLayer()) continue;
        // skipLayer may be empty, and then no further layer is left out.
        if (skipLayer && skipLayer(spreadLayer.get())) continue;
        for (int32 child = 0; child < layer->GetChildCount(); ++child) {
            InterfacePtr<IHierarchy> member(layer->QueryChild(child));
            // A false answer ends the whole walk, not just the current layer.
            if (member && !item(member.get())) return;
        }
    }
}

}  // namespace SpreadItemIteration
