/*
 * Links a layer of a spread to its document layer and answers for lock, visibility and guides by
 * asking that layer each time, so a change there shows on every spread without touching this
 * object. A layer without a valid document layer UID is the page layer.
 */
#include "layout/ISpreadLayer.h"

#include "base/IPMStream.h"
#include "layout/IDocumentLayer.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"

namespace {

class SpreadLayer : public CPMUnknown<ISpreadLayer> {
public:
    explicit SpreadLayer(IPMUnknown* boss) : CPMUnknown<ISpreadLayer>(boss) {}

    UID GetDocLayerUID() const override { return fDocLayer; }
    bool16 IsPagesLayer() const override { return fDocLayer.IsValid() ? kFalse : kTrue; }

    void SetDocLayerUID(UID docLayer) override
    {
        PreDirty();
        fDocLayer = docLayer;
    }

    bool16 IsLocked() const override
    {
        InterfacePtr<IDocumentLayer> layer(DocumentLayer());
        return layer ? layer->IsLocked() : kFalse;
    }

    bool16 IsVisible() const override
    {
        InterfacePtr<IDocumentLayer> layer(DocumentLayer());
        // Without a document layer the answer is visible, whereas IsLocked and IsGuideLayer fall
        // back to false, so pages are shown and not locked.
        return layer ? layer->IsVisible() : kTrue;
    }

    bool16 IsGuideLayer() const override
    {
        InterfacePtr<IDocumentLayer> layer(DocumentLayer());
        return layer ? layer->IsGuideLayer() : kFalse;
    }

    void ReadWrite(IPMStream* stream, ImplementationID) { stream->XferReference(fDocLayer); }

private:
    // Opened anew for each question and empty for the page layer, so callers have to check the
    // result.
    InterfacePtr<IDocumentLayer> DocumentLayer() const
    {
        if (!fDocLayer.IsValid()) return InterfacePtr<IDocumentLayer>();
        return InterfacePtr<IDocumentLayer>(::GetDataBase(this), fDocLayer, IID_IDOCUMENTLAYER);
    }

    UID fDocLayer;
};

}  // namespace

REGISTER_HOST_PERSISTENT_IMPLEMENTATION(SpreadLayer, kSpreadLayerImpl)
