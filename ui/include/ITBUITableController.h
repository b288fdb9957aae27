#pragma once
// The user-interface half of a table control, on the control's boss beside the model's table
// controller. The model reaches it to redraw the control and to leave the field reference
// that a drag starting in a cell carries.

#include "TBUIID.h"
#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"

class ITBProjectProductField;

class ITBUITableController : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBUITABLECONTROLLER;

    // Redraws the whole control, at once with `now`, else deferred; `area` is not used.
    virtual ErrorCode ForceRedraw(void* area, bool16 now) = 0;
    // Copies the reference of the image or cell that was clicked last.
    virtual void SetClickedField(const ITBProjectProductField& field) = 0;
};
