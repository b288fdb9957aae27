/*
 * Keeps one hidden flag per page item, clear until set and stored with the item.
 */
#include "layout/IPageItemVisibility.h"

#include "base/IPMStream.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"

namespace {

class PageItemVisibility : public CPMUnknown<IPageItemVisibility> {
public:
    explicit PageItemVisibility(IPMUnknown* boss) : CPMUnknown<IPageItemVisibility>(boss) {}

    bool16 IsHidden() const override { return fHidden; }
    void SetHidden(bool16 hidden) override
    {
        // Reduced to kTrue or kFalse before it is compared, so a 2 counts as kTrue and setting it
        // on a hidden item returns before PreDirty.
        hidden = hidden ? kTrue : kFalse;
        if (hidden == fHidden) return;
        PreDirty();
        fHidden = hidden;
    }

    void ReadWrite(IPMStream* stream, ImplementationID) { stream->XferBool(fHidden); }

private:
    bool16 fHidden = kFalse;
};

}  // namespace

REGISTER_HOST_PERSISTENT_IMPLEMENTATION(PageItemVisibility, kPageItemVisibilityImpl)
