#pragma once
// The panel-menu questions as the versions set-up dialog's field menu answers them: the
// project is the data source the front document's versions are linked to; there is no panel,
// table or view.

#include "ITBUIPanelMenuUtils.h"
#include "objectmodel/CPMUnknown.h"

class TBUIVersionsPrefsMenuUtils : public CPMUnknown<ITBUIPanelMenuUtils> {
public:
    explicit TBUIVersionsPrefsMenuUtils(IPMUnknown* boss) : CPMUnknown<ITBUIPanelMenuUtils>(boss) {}

    IControlView* QueryPanelWidget(IPMUnknown*) const override { return nullptr; }
    ITBPanelUtils* QueryPanelUtils(IPMUnknown*) const override { return nullptr; }
    ITBProject* QueryProject(IPMUnknown* widget) const override;
    ITBProjectUtils* QueryProjectUtils(IPMUnknown* widget) const override;
    UIDRef GetPanelDSVRef(IPMUnknown*) const override { return UIDRef::gNull; }
    ITBTableController* QueryTableController(IPMUnknown*) const override { return nullptr; }
    ITBDSVUtils* QueryPanelDSVUtils(IPMUnknown*) const override { return nullptr; }
    ITBDSV* QueryPanelDSV(IPMUnknown*) const override { return nullptr; }
    void RemoveDynamicActions(ActionID first, ActionID last) const override;
};
