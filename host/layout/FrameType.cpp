/*
 * Sorts a page item into text frame, one of three graphic frame states or no frame at all by
 * asking the other interfaces on its boss anew at each call. The two yes/no questions both go
 * through that one classification, so they can't disagree with it.
 */
#include "layout/IFrameType.h"

#include "layout/IFrameContentType.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IPathGeometry.h"

#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

namespace {

// Told from the spline's shape and children each time: nothing to keep in step.
class SplineFrameType : public CPMUnknown<IFrameType> {
public:
    explicit SplineFrameType(IPMUnknown* boss) : CPMUnknown<IFrameType>(boss) {}

    IFrameType::FrameType GetFrameType() const override
    {
        // A line is ruled out first, so one that also carries frame data still isn't a frame.
        InterfacePtr<IPathGeometry> path(this, IID_IPATHGEOMETRY);
        if (path && path->IsLine()) return kNotAFrame;
        InterfacePtr<IGraphicFrameData> frame(this, IID_IGRAPHICFRAMEDATA);
        if (!frame) return kNotAFrame;
        if (frame->IsTextFrame()) return kTextFrame;
        if (frame->HasContent()) return kGraphicFrame;
        // The content type matters only for a frame that holds nothing: it tells an empty graphic
        // frame from an unassigned one.
        InterfacePtr<IFrameContentType> content(this, IID_IFRAMECONTENTTYPE);
        return content && content->IsGraphic() ? kEmptyGraphicFrame : kUnassignedFrame;
    }
    bool16 IsGraphicFrame() const override
    {
        const IFrameType::FrameType type = GetFrameType();
        return type == kUnassignedFrame || type == kEmptyGraphicFrame || type == kGraphicFrame ? kTrue : kFalse;
    }
    bool16 IsTextFrame() const override { return GetFrameType() == kTextFrame ? kTrue : kFalse; }
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(SplineFrameType, kFrameTypeImpl)
