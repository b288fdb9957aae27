#pragma once
// The panel-menu utilities on the boss of a data source panel's dynamic menu or action
// component: the widget the host hands over leads to the panel, the panel to its view.

#include "ITBUIPanelMenuUtils.h"
#include "objectmodel/CPMUnknown.h"

class TBUIPanelMenuUtils : public CPMUnknown<ITBUIPanelMenuUtils> {
public:
    explicit TBUIPanelMenuUtils(IPMUnknown* boss) : CPMUnknown<ITBUIPanelMenuUtils>(boss) {}

    UIDRef GetPanelDSVRef(IPMUnknown* widget) const override;
    ITBDSV* QueryPanelDSV(IPMUnknown* widget) const override;
    ITBDSVUtils* QueryPanelDSVUtils(IPMUnknown* widget) const override;
    void RemoveDynamicActions(ActionID first, ActionID last) const override;
};
