#pragma once
// What a widget draws into: the port of its window's draw pass (on the port's boss, beside
// IGraphicsPort), with the window's display scale (device pixels per point).

#include "base/PMReal.h"
#include "drawing/DrawingIDs.h"
#include "objectmodel/IPMUnknown.h"

class IViewPort : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IVIEWPORT;

    virtual PMReal GetDisplayScale() const = 0;
    // Recorded in the display list when it changes.
    virtual void SetDisplayScale(const PMReal& scale) = 0;
};
