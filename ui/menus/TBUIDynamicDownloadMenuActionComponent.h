#pragma once
// The images submenu's items: downloads that run even while downloads are prevented (and
// leave that setting as it was), the deletion of unused images after a confirmation, and the
// three image settings, each saved at once.

#include "actions/CActionComponent.h"

class TBUIDynamicDownloadMenuActionComponent : public CActionComponent {
public:
    explicit TBUIDynamicDownloadMenuActionComponent(IPMUnknown* boss) : CActionComponent(boss) {}

    void DoAction(IActiveContext* context, ActionID action, const PMPoint& mousePoint, IPMUnknown* widget) override;
    void UpdateActionStates(IActiveContext* context, IActionStateList* states, const PMPoint& mousePoint,
                            IPMUnknown* widget) override;
};
