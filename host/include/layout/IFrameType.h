#pragma once
// What kind of frame a spline is, told from its shape and what it holds.

#include "layout/LayoutIDs.h"
#include "objectmodel/IPMUnknown.h"

class IFrameType : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IFRAMETYPE;

    enum FrameType : int32 {
        kNotAFrame = 0,          // a line: it holds nothing
        kUnassignedFrame = 1,    // a rectangle or oval holding nothing
        kEmptyGraphicFrame = 2,  // a rectangle or oval holding nothing, made a graphic frame (IFrameContentType)
        kGraphicFrame = 3,       // holds an image or other page item
        kTextFrame = 4,          // holds text
    };

    virtual FrameType GetFrameType() const = 0;
    virtual bool16 IsGraphicFrame() const = 0;  // kUnassignedFrame, kEmptyGraphicFrame or kGraphicFrame
    virtual bool16 IsTextFrame() const = 0;
};
