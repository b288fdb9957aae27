#pragma once
// The selected entry of a list (-1: none), told like a drop-down's choice (on
// IID_ISTRINGLISTCONTROLDATA, kListSelectionChangedMessage). Each entry of a list is one
// row of kRowHeight points, the first at the list's top.

#include "objectmodel/IPMUnknown.h"
#include "ui/UIIDs.h"

class IListBoxController : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ILISTBOXCONTROLLER;
    static constexpr int32 kRowHeight = 20;

    virtual bool16 Select(int32 index, bool16 invalidate = kTrue, bool16 notifyOfChange = kTrue) = 0;
    virtual int32 GetSelected() const = 0;
    virtual void Deselect(bool16 invalidate = kTrue, bool16 notifyOfChange = kTrue) = 0;
};
