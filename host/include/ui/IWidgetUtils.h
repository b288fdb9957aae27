#pragma once
// Widget utilities on the utility boss.

#include "base/PMReal.h"
#include "objectmodel/IPMUnknown.h"
#include "ui/UIIDs.h"

class IControlView;

class IWidgetUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IWIDGETUTILS;

    // Device pixels per point where `view` shows: its window's scale (1 or 2), 1 outside a
    // window or for no view.
    virtual PMReal GetDisplayScale(const IControlView* view) const = 0;
};
