#pragma once
// What a frame holds. A text frame holds a multi-column text frame as its only child:
// that child is the frame's text content.

#include "base/UID.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/IPMUnknown.h"

class IGraphicFrameData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IGRAPHICFRAMEDATA;

    // The multi-column text frame inside, or kInvalidUID when the frame holds no text.
    virtual UID GetTextContentUID() const = 0;
    virtual bool16 HasContent() const = 0;
    virtual bool16 IsTextFrame() const = 0;
};
