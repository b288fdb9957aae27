#include "layout/IDocumentLayer.h"

#include "base/IPMStream.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"

#include <iterator>

namespace {

class DocumentLayer : public CPMUnknown<IDocumentLayer> {
public:
    explicit DocumentLayer(IPMUnknown* boss) : CPMUnknown<IDocumentLayer>(boss) {}

    PMString GetName() const override { return fName; }
    bool16 IsVisible() const override { return fVisible; }
    bool16 IsLocked() const override { return fLocked; }
    int32 GetUIColor() const override { return fColor; }
    bool16 IsPrintable() const override { return fPrintable; }
    bool16 IsGuideLayer() const override { return fGuides; }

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

    void SetUIColor(int32 color) override
    {
        PreDirty();
        fColor = color;
    }

    void SetPrintable(bool16 printable) override
    {
        PreDirty();
        fPrintable = printable ? kTrue : kFalse;
    }

    void SetGuideLayer(bool16 guides) override
    {
        PreDirty();
        fGuides = guides ? kTrue : kFalse;
    }

    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        fName.ReadWrite(stream);
        stream->XferBool(fVisible);
        stream->XferBool(fLocked);
        stream->XferInt32(fColor);
        stream->XferBool(fPrintable);
        stream->XferBool(fGuides);
        // A layer saved before it had the printable and guide flags ends before them: it
        // prints and holds no guides, as every layer did then.
        if (stream->IsReading() && stream->GetStreamState() == IPMStream::kStreamStateEOF) {
            fPrintable = kTrue;
            fGuides = kFalse;
            stream->SetStreamState(IPMStream::kStreamStateGood);
        }
        if (stream->IsReading()) fName.SetTranslatable(kFalse);
    }

private:
    PMString fName;
    bool16 fVisible = kTrue;
    bool16 fLocked = kFalse;
    int32 fColor = 0;
    bool16 fPrintable = kTrue;
    bool16 fGuides = kFalse;
};

struct LayerColor {
    double fRed, fGreen, fBlue;
};

// Light blue, red, green, blue, yellow, magenta, cyan, grey, orange.
constexpr LayerColor kLayerColors[] = {{0.31, 0.6, 1.0}, {1.0, 0.0, 0.0}, {0.31, 1.0, 0.31},
                                       {0.0, 0.0, 1.0},  {1.0, 1.0, 0.31}, {1.0, 0.31, 1.0},
                                       {0.0, 1.0, 1.0},  {0.5, 0.5, 0.5},  {1.0, 0.6, 0.0}};

}  // namespace

namespace LayerColorUtils {

int32 GetUIColorCount()
{
    return static_cast<int32>(std::size(kLayerColors));
}

bool16 GetRGB(int32 color, std::vector<PMReal>& rgb)
{
    rgb.clear();
    if (color < 0 || color >= GetUIColorCount()) return kFalse;
    const LayerColor& found = kLayerColors[color];
    rgb = {found.fRed, found.fGreen, found.fBlue};
    return kTrue;
}

}  // namespace LayerColorUtils

REGISTER_HOST_PERSISTENT_IMPLEMENTATION(DocumentLayer, kDocLayerImpl)
