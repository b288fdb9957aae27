// Where an inline lies: at the top of the line its anchor character was composed into, where
// the character begins, moved by its anchored-object offsets; one anchored beside the text
// (it takes no room in its line) at the top-left corner of the column showing its anchor.
// The place is worked out each time, so the item moves with its text; an inline whose
// anchor no column shows lies at its parent's origin (it has none: the pasteboard's).

#include "layout/IFrameListCompanion.h"
#include "layout/IHierarchy.h"
#include "layout/ITextFrameColumn.h"
#include "layout/ITransform.h"
#include "layout/TransformUtils.h"
#include "text/IAnchoredObjectData.h"
#include "text/IOwnedItem.h"
#include "text/ITextModel.h"

#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

#include <algorithm>
#include <vector>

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
        InterfacePtr<IAnchoredObjectData> anchored(this, IID_IANCHOREDOBJECTDATA);
        if (column) at = column->GetColumnBounds().LeftTop();
        // An anchor inside what its own story's frames hang in (a loop a file may hold) would
        // ask for its own place while working it out: there it stays at the column's corner.
        static std::vector<const void*> placing;
        const bool inside = std::find(placing.begin(), placing.end(), this) != placing.end();
        if (column && !inside && !(anchored && anchored->GetPosition() == IAnchoredObjectData::kAnchored)) {
            placing.push_back(this);
            InterfacePtr<IOwnedItem> owned(this, IID_IOWNEDITEM);
            InterfacePtr<ITextModel> story(owned ? owned->QueryTextModel() : nullptr);
            InterfacePtr<IFrameListCompanion> companion(story, IID_IFRAMELISTCOMPANION);
            K2Vector<PMRect> boxes;
            if (companion && companion->GetCharBounds(owned->GetTextIndex(), 1, &boxes) == 1) {
                // The box is on the pasteboard; the place is in the column's space.
                PMPoint corner = boxes[0].LeftTop();
                InnerToPasteboardMatrix(parent.get()).Inverse().Transform(&corner);
                at = corner;
            }
            placing.pop_back();
        }
        if (anchored) at += PMPoint(anchored->GetXOffset(), anchored->GetYOffset());
        return PMMatrix(1.0, 0.0, 0.0, 1.0, at.X(), at.Y());
    }
    PMMatrix GetInnerToPasteboardMatrix() const override { return InnerToPasteboardMatrix(this); }
    // The place follows the anchor and the offsets.
    void SetInnerToParentMatrix(const PMMatrix&) override {}
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(InlineTransform, kInlineTransformImpl)
