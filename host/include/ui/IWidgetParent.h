#pragma once
// The widget (or window) that holds this one. Set by the holder's panel; not a reference.

#include "objectmodel/IPMUnknown.h"
#include "ui/UIIDs.h"

class IWidgetParent : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IWIDGETPARENT;

    // The holder's boss (borrowed), or null.
    virtual IPMUnknown* GetParent() const = 0;
    virtual void SetParent(IPMUnknown* parent) = 0;
    // Interface `iid` of the nearest holder, going up from this widget's holder, that has
    // it (one reference), or null. Holders without it are passed over.
    virtual IPMUnknown* QueryParentFor(PMIID iid) const = 0;
};
