#include "layout/IDocumentLayer.h"

#include "base/IPMStream.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"

namespace {

class DocumentLayer : public CPMUnknown<IDocumentLayer> {
public:
    explicit DocumentLayer(IPMUnknown* boss) : CPMUnknown<IDocumentLayer>(boss) {}

    PMString GetName() const override { return fName; }
    bool16 IsVisible() const override { return fVisible; }
    bool16 IsLocked() const override { return fLocked; }

    void SetName(const PMString& name) override
    {
        PreDirty();
        fName = name;
        fName.SetTranslatable(kFalse);
    }
    void SetVisible(bool16 visible) override
    {
        PreDirty();
        fVisible = visible ? kTrue : kFalse;
    }
    void SetLocked(bool16 locked) override
    {
        PreDirty();
        fLocked = locked ? kTrue : kFalse;
    }

    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        fName.ReadWrite(stream);
        stream->XferBool(fVisible);
        stream->XferBool(fLocked);
        if (stream->IsReading()) fName.SetTranslatable(kFalse);
    }

private:
    PMString fName;
    bool16 fVisible = kTrue;
    bool16 fLocked = kFalse;
};

}  // namespace

REGISTER_HOST_PERSISTENT_IMPLEMENTATION(DocumentLayer, kDocLayerImpl)
