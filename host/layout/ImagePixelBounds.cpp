/*
 * Keeps an image's size in pixels with its resolution, and derives its size in points from them on
 * request. Both rectangles start at the origin, and Set replaces all three values together.
 */
#include "layout/IImagePixelBounds.h"

#include "base/IPMStream.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"

namespace {

class ImagePixelBounds : public CPMUnknown<IImagePixelBounds> {
public:
    explicit ImagePixelBounds(IPMUnknown* boss) : CPMUnknown<IImagePixelBounds>(boss) {}

    PMRect GetPixelBounds() const override { return PMRect(0.0, 0.0, fWidth, fHeight); }
    PMReal GetResolution() const override { return fResolution; }
    PMRect GetPointBounds() const override
    {
        // There are 72 points to an inch: 600 pixels at 300 per inch measure 144 points. A
        // resolution of zero or less counts a pixel as one point, which also avoids the division.
        const PMReal factor = fResolution > 0.0 ? 72.0 / fResolution.GetValue() : 1.0;
        return PMRect(0.0, 0.0, fWidth * factor, fHeight * factor);
    }

    void Set(int32 width, int32 height, const PMReal& resolution) override
    {
        if (width == fWidth && height == fHeight && resolution == fResolution) return;
        PreDirty();
        fWidth = width;
        fHeight = height;
        fResolution = resolution;
    }

    // Width, height, resolution: this order is the stored format for reading and writing alike.
    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        stream->XferInt32(fWidth);
        stream->XferInt32(fHeight);
        fResolution.ReadWrite(stream);
    }

private:
    int32 fWidth = 0;
    int32 fHeight = 0;
    PMReal fResolution = 72.0;
};

}  // namespace

REGISTER_HOST_PERSISTENT_IMPLEMENTATION(ImagePixelBounds, kImagePixelBoundsImpl)
