#pragma once
// The menu item of the computed field palette: the first choice makes the palette and
// registers it with the panels (from then on the item shows it as any panel's does), and
// shows it.

#include "actions/CActionComponent.h"

class TBUIComputedFieldPanelActionComponent : public CActionComponent {
public:
    explicit TBUIComputedFieldPanelActionComponent(IPMUnknown* boss) : CActionComponent(boss) {}

    void DoAction(IActiveContext* context, ActionID action, const PMPoint& mousePoint, IPMUnknown* widget) override;

    // The palette made and registered when it is not yet, then shown; kFailure when it
    // cannot be made.
    static ErrorCode ShowComputedFieldPanel();
};
