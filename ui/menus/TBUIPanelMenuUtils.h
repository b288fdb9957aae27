#pragma once
// The panel-menu utilities on the boss of a data source panel's dynamic menu or action
// component: the widget the host hands over leads to the panel, the panel to its view.

#include "ITBUIPanelMenuUtils.h"
#include "objectmodel/CPMUnknown.h"

class TBUIPanelMenuUtils : public CPMUnknown<ITBUIPanelMenuUtils> {
public:
    explicit TBUIPanelMenuUtils(IPMUnknown* boss) : CPMUnknown<ITBUIPanelMenuUtils>(boss) {}

    IControlView* QueryPanelWidget(IPMUnknown* widget) const override;
    ITBPanelUtils* QueryPanelUtils(IPMUnknown* widget) const override;
    ITBProject* QueryProject(IPMUnknown* widget) const override;
    ITBProjectUtils* QueryProjectUtils(IPMUnknown* widget) const override;
    UIDRef GetPanelDSVRef(IPMUnknown* widget) const override;
    ITBTableController* QueryTableController(IPMUnknown* widget) const override;
    ITBDSVUtils* QueryPanelDSVUtils(IPMUnknown* widget) const override;
    ITBDSV* QueryPanelDSV(IPMUnknown* widget) const override;
    void RemoveDynamicActions(ActionID first, ActionID last) const override;
};
