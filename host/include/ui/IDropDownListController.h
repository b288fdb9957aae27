#pragma once
// The chosen entry of a drop-down or combo box (-1: none). A new choice is told on
// IID_ISTRINGLISTCONTROLDATA with kListSelectionChangedMessage; a combo box also shows the
// chosen entry in its text.

#include "objectmodel/IPMUnknown.h"
#include "ui/UIIDs.h"

class IDropDownListController : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IDROPDOWNLISTCONTROLLER;

    // An index outside the list, a separator or a disabled entry selects nothing and
    // answers false; -1 deselects.
    virtual bool16 Select(int32 index, bool16 invalidate = kTrue, bool16 notifyOfChange = kTrue) = 0;
    virtual int32 GetSelected() const = 0;
    virtual void Deselect(bool16 invalidate = kTrue, bool16 notifyOfChange = kTrue) = 0;
};
