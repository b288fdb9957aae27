#pragma once
// One item of a drag: the flavours its source promised, in the order promised, and the
// data given with each (a promise may come with none).

#include "drawing/DragDropTypes.h"
#include "drawing/DrawingIDs.h"
#include "objectmodel/IPMUnknown.h"

class IPMDataObject : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IPMDATAOBJECT;

    virtual void PromiseFlavor(PMFlavor flavor, uint32 flags = 0) = 0;
    virtual bool16 HasFlavor(PMFlavor flavor) const = 0;
    virtual const std::vector<PMFlavor>& GetFlavors() const = 0;
    // Promises the flavour too.
    virtual void SetFlavorData(PMFlavor flavor, const FlavorData& data) = 0;
    // Null when the flavour came with no data.
    virtual const FlavorData* GetFlavorData(PMFlavor flavor) const = 0;
};
