#pragma once
// The colours of the host's own user interface (on the session), each by its interface
// colour ID, in the light or the dark table by the interface brightness: above 0.5 the
// interface is light. Changing the brightness tells the session's observers of
// IID_IINTERFACECOLORS (kInterfaceBrightnessChangedMessage).

#include "base/BaseTypes.h"
#include "base/PMReal.h"
#include "base/PMString.h"
#include "drawing/DrawingIDs.h"
#include "objectmodel/IPMUnknown.h"

struct RealAGMColor {
    PMReal red = 0, green = 0, blue = 0;
};

class IInterfaceColors : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IINTERFACECOLORS;

    // False, `color` black, for an ID the host has no colour for.
    virtual bool16 GetRealAGMColor(int32 colorID, RealAGMColor& color) const = 0;
    // 0 (darkest) to 1 (lightest); a session starts at 1.
    virtual PMReal GetInterfaceBrightness() const = 0;
    // Clamped to 0..1; a change is told, setting the same brightness is not.
    virtual void SetInterfaceBrightness(const PMReal& brightness) = 0;
    virtual bool16 IsDarkInterface() const = 0;

    // The session's named user-interface colours (those offered for layers, guides and
    // marks), in the host's order; the same in light and dark interfaces.
    virtual int32 CountNamedColors() const = 0;
    // Empty, `color` black, for `n` outside the list.
    virtual PMString GetNthNamedColorName(int32 n) const = 0;
    virtual bool16 GetNthNamedColor(int32 n, RealAGMColor& color) const = 0;
};
