// Where an inline lies: until a composer places it in its line, at the top-left corner of
// the column showing its anchor character, moved by its anchored-object offsets. The place
// is worked out each time; an inline whose anchor no column shows lies at its parent's
// origin (it has none: the pasteboard's).

#include "layout/IHierarchy.h"
#include "layout/ITextFrameColumn.h"
#include "layout/ITransform.h"
#include "layout/TransformUtils.h"
#include "text/IAnchoredObjectData.h"

#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

namespace {

class InlineTransform : public CPMUnknown<ITransform> {
public:
    explicit InlineTransform(IPMUnknown* boss) : CPMUnknown<ITransform>(boss) {}

    PMMatrix GetInnerToParentMatrix() const override
    {
        PMPoint at;
        InterfacePtr<IHierarchy> hierarchy(this, IID_IHIERARCHY);
        InterfacePtr<IHierarchy> parent(hierarchy ? hierarchy->QueryParent() : nullptr);
        InterfacePtr<ITextFrameColumn> column(parent, IID_ITEXTFRAMECOLUMN);
        if (column) at = column->GetColumnBounds().LeftTop();
        InterfacePtr<IAnchoredObjectData> anchored(this, IID_IANCHOREDOBJECTDATA);
        if (anchored) at += PMPoint(anchored->GetXOffset(), anchored->GetYOffset());
        return PMMatrix(1.0, 0.0, 0.0, 1.0, at.X(), at.Y());
    }
    PMMatrix GetInnerToPasteboardMatrix() const override { return InnerToPasteboardMatrix(this); }
    // The place follows the anchor and the offsets.
    void SetInnerToParentMatrix(const PMMatrix&) override {}
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(InlineTransform, kInlineTransformImpl)
