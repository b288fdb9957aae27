/*
 * Holds an item's stroke weight and alignment, stored with the object; the same class also serves
 * as the parameters of the stroke command. A setter given the current value does nothing, so only
 * real changes mark the object.
 */
#include "layout/IGraphicStyle.h"

#include "base/IPMStream.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"

namespace {

class GraphicStyle : public CPMUnknown<IGraphicStyle> {
public:
    explicit GraphicStyle(IPMUnknown* boss) : CPMUnknown<IGraphicStyle>(boss) {}

    PMReal GetStrokeWeight() const override { return fWeight; }
    StrokeAlignment GetStrokeAlignment() const override { return fAlignment; }

    void SetStrokeWeight(const PMReal& weight) override
    {
        if (weight == fWeight) return;
        PreDirty();
        fWeight = weight;
    }
    void SetStrokeAlignment(StrokeAlignment alignment) override
    {
        if (alignment == fAlignment) return;
        PreDirty();
        fAlignment = alignment;
    }

    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        // Weight first, then alignment: this order is the stored format.
        fWeight.ReadWrite(stream);
        // The enum travels as an int32; when writing, the local simply comes back unchanged.
        int32 alignment = fAlignment;
        stream->XferInt32(alignment);
        fAlignment = static_cast<StrokeAlignment>(alignment);
    }

private:
    PMReal fWeight;
    StrokeAlignment fAlignment = kStrokeCentered;
};

}  // namespace

REGISTER_HOST_PERSISTENT_IMPLEMENTATION(GraphicStyle, kGraphicStyleImpl)
