#pragma once
// The cursor a widget wants over it. CursorUtils asks the widget under the mouse.

#include "base/PMPoint.h"
#include "objectmodel/IPMUnknown.h"
#include "ui/CursorSpec.h"
#include "ui/UIIDs.h"

class ICursorProvider : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ICURSORPROVIDER;

    // The cursor over `widget` with the mouse at `globalLocation`.
    virtual CursorSpec GetCursor(IPMUnknown* widget, const PMPoint& globalLocation, uint32 modifiers) = 0;
    // Whether the cursor is asked again as the mouse moves over the widget (non-zero).
    virtual int32 UpdateCursorOnMouseMove() = 0;
};
