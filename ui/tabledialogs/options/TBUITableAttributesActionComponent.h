#pragma once
// The menu actions of the cell (0x8ccba), column (0x8ccbb) and row (0x8ccb9) options: each
// enabled while the selection's table can take that member's options, each opening its dialog
// for the panel that asked. One component per member, as the menus name them.

#include "actions/CActionComponent.h"

class ITBTableAttrSuite;

class TBUITableAttributesActionComponent : public CActionComponent {
public:
    TBUITableAttributesActionComponent(IPMUnknown* boss, uint32 action, int32 resource,
                                       bool16 (ITBTableAttrSuite::*canSet)() const)
        : CActionComponent(boss), fAction(action), fResource(resource), fCanSet(canSet)
    {
    }

    void UpdateActionStates(IActiveContext* context, IActionStateList* states, const PMPoint& mousePoint,
                            IPMUnknown* widget) override;
    void DoAction(IActiveContext* context, ActionID action, const PMPoint& mousePoint, IPMUnknown* widget) override;

private:
    uint32 fAction;
    int32 fResource;
    bool16 (ITBTableAttrSuite::*fCanSet)() const;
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
