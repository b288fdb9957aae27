#pragma once
// A preview of what an import provider reads, as 24-bit RGB pixels: the image's proportions
// kept inside at most maxWidth x maxHeight, painted from the top-left corner; the rest of
// the buffer is left as it was. The stand-in decodes PNG images; the other formats get a blank (mid-grey) image of their size.

#include "base/BaseTypes.h"
#include "links/LinksIDs.h"
#include "objectmodel/IPMUnknown.h"

class IPMStream;

class IImportPreview : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IIMPORTPREVIEW;

    // `pixels` holds rows of `bytesPerRow` bytes, top to bottom. Answers 0, or an error
    // code when the stream cannot be read. Through `width` and `height` the size painted.
    virtual ErrorCode GetPreview(IPMStream* stream, uint8* pixels, uint32 bytesPerRow, uint32 maxWidth,
                                 uint32 maxHeight, bool16 transparency, uint32* width = nullptr,
                                 uint32* height = nullptr) = 0;
};
