#include "layout/ISpreadLayer.h"

#include "base/IPMStream.h"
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

    void ReadWrite(IPMStream* stream, ImplementationID) { stream->XferReference(fDocLayer); }

private:
    UID fDocLayer;
};

}  // namespace

REGISTER_HOST_PERSISTENT_IMPLEMENTATION(SpreadLayer, kSpreadLayerImpl)
