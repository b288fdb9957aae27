#pragma once
// The menu actions of the cell (0x8ccba), column (0x8ccbb) and row (0x8ccb9) options, of the
// table options and of the table cell pickup: each enabled while its dialog has something to
// work on, each opening its dialog for the panel that asked. One component per dialog, as the
// menus name them.

#include "actions/CActionComponent.h"

class TBUITableAttributesActionComponent : public CActionComponent {
public:
    TBUITableAttributesActionComponent(IPMUnknown* boss, uint32 action, int32 resource, bool16 (*enabled)())
        : CActionComponent(boss), fAction(action), fResource(resource), fEnabled(enabled)
    {
    }

    void UpdateActionStates(IActiveContext* context, IActionStateList* states, const PMPoint& mousePoint,
                            IPMUnknown* widget) override;
    void DoAction(IActiveContext* context, ActionID action, const PMPoint& mousePoint, IPMUnknown* widget) override;

private:
    uint32 fAction;
    int32 fResource;
    bool16 (*fEnabled)();
};

class TBUITableCellAttributesActionComponent : public TBUITableAttributesActionComponent {
public:
    explicit TBUITableCellAttributesActionComponent(IPMUnknown* boss);
};

class TBUITableColAttributesActionComponent : public TBUITableAttributesActionComponent {
public:
    explicit TBUITableColAttributesActionComponent(IPMUnknown* boss);
};

class TBUITableRowAttributesActionComponent : public TBUITableAttributesActionComponent {
public:
    explicit TBUITableRowAttributesActionComponent(IPMUnknown* boss);
};

class TBUITableOptionsActionComponent : public TBUITableAttributesActionComponent {
public:
    explicit TBUITableOptionsActionComponent(IPMUnknown* boss);
};

class TBUITableCellPickupActionComponent : public TBUITableAttributesActionComponent {
public:
    explicit TBUITableCellPickupActionComponent(IPMUnknown* boss);
};
