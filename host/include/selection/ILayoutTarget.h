#pragma once
// A layout selection: the selected page items, in the order they were selected. The
// selection sets it; concrete suites read it.

#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"
#include "selection/SelectionIDs.h"

class ILayoutTarget : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ILAYOUTTARGET;

    // Empty when no page item is selected.
    virtual UIDList GetItemList() const = 0;
    // The selected page items that carry `iid`, in selection order; the others are left out.
    virtual UIDList GetItemListWithInterface(PMIID iid) const = 0;

    virtual void SetTarget(const UIDList& items) = 0;
};
