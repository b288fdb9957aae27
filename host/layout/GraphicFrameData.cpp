/*
 * Tells whether a frame is empty, has content or is a text frame by looking at its children in the
 * hierarchy each time it is asked.
 */
#include "layout/IGraphicFrameData.h"

#include "layout/IHierarchy.h"
#include "layout/IMultiColumnTextFrame.h"

#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

namespace {

// Answers from the frame's children, so there is nothing of its own to keep in step.
class GraphicFrameData : public CPMUnknown<IGraphicFrameData> {
public:
    explicit GraphicFrameData(IPMUnknown* boss) : CPMUnknown<IGraphicFrameData>(boss) {}

    UID GetTextContentUID() const override
    {
        InterfacePtr<IHierarchy> hierarchy(this, IID_IHIERARCHY);
        if (!hierarchy || hierarchy->GetChildCount() == 0) return kInvalidUID;
        InterfacePtr<IHierarchy> child(hierarchy->QueryChild(0));
        // Only the first child is examined: text content at any later index would not be found.
        // Without a text frame there the answer is kInvalidUID, which IsTextFrame turns into
        // kFalse.
        InterfacePtr<IMultiColumnTextFrame> textFrame(child, IID_IMULTICOLUMNTEXTFRAME);
        return textFrame ? hierarchy->GetChildUID(0) : kInvalidUID;
    }

    bool16 HasContent() const override
    {
        InterfacePtr<IHierarchy> hierarchy(this, IID_IHIERARCHY);
        // A frame without a hierarchy counts as empty.
        return hierarchy && hierarchy->GetChildCount() > 0 ? kTrue : kFalse;
    }

    bool16 IsTextFrame() const override { return GetTextContentUID().IsValid() ? kTrue : kFalse; }
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(GraphicFrameData, kGraphicFrameDataImpl)
