// Where a spread lies on the pasteboard. Spreads are stacked in the order of the document's
// spread list, the first at the origin; each takes its pages' height and kPasteboardMargin
// above and below. The place follows from the list and the pages, so it is never stored
// and is right again after any change or undo.

#include "layout/ITransform.h"

#include "PasteboardLayout.h"
#include "objectmodel/Boss.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"

namespace {

class SpreadTransform : public CPMUnknown<ITransform> {
public:
    explicit SpreadTransform(IPMUnknown* boss) : CPMUnknown<ITransform>(boss) {}

    PMMatrix GetInnerToParentMatrix() const override
    {
        const PMReal offset = PasteboardLayout::GetSpreadOffset(::GetUIDRef(this));
        return PMMatrix(1.0, 0.0, 0.0, 1.0, 0.0, offset);
    }
    PMMatrix GetInnerToPasteboardMatrix() const override { return GetInnerToParentMatrix(); }
    // Spreads move only with their place in the list.
    void SetInnerToParentMatrix(const PMMatrix&) override {}
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(SpreadTransform, kSpreadTransformImpl)
