#pragma once
// What an empty frame is meant to hold: nothing yet (unassigned) or a graphic. A frame
// holding text or a graphic is told by its content (IFrameType); this flag only tells an
// empty graphic frame from an unassigned one.

#include "layout/LayoutIDs.h"
#include "objectmodel/IPMUnknown.h"

class IFrameContentType : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IFRAMECONTENTTYPE;

    virtual bool16 IsGraphic() const = 0;
    // Changes (inside commands: journaled for undo).
    virtual void SetGraphic(bool16 graphic) = 0;
};
