#include "TBUITableAttributesActionComponent.h"

#include "ITBTableAttrSuite.h"
#include "TBUIID.h"
#include "TBUITableAttributesDialogs.h"
#include "actions/IActionStateList.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

REGISTER_IMPLEMENTATION(TBUITableCellAttributesActionComponent, kTBUITableCellAttributesActionComponentImpl)
REGISTER_IMPLEMENTATION(TBUITableColAttributesActionComponent, kTBUITableColAttributesActionComponentImpl)
REGISTER_IMPLEMENTATION(TBUITableRowAttributesActionComponent, kTBUITableRowAttributesActionComponentImpl)

TBUITableCellAttributesActionComponent::TBUITableCellAttributesActionComponent(IPMUnknown* boss)
    : TBUITableAttributesActionComponent(boss, kTBUITableCellOptionsAction.Get(),
                                         kTBUITableCellOptionsDialogRsrcID.Get(), &ITBTableAttrSuite::CanSetAnyCellOptions)
{
}

TBUITableColAttributesActionComponent::TBUITableColAttributesActionComponent(IPMUnknown* boss)
    : TBUITableAttributesActionComponent(boss, kTBUITableColumnOptionsAction.Get(),
                                         kTBUITableColumnOptionsDialogRsrcID.Get(),
                                         &ITBTableAttrSuite::CanSetAnyColumnOptions)
{
}

TBUITableRowAttributesActionComponent::TBUITableRowAttributesActionComponent(IPMUnknown* boss)
    : TBUITableAttributesActionComponent(boss, kTBUITableRowOptionsAction.Get(),
                                         kTBUITableRowOptionsDialogRsrcID.Get(), &ITBTableAttrSuite::CanSetAnyRowOptions)
{
}

void TBUITableAttributesActionComponent::UpdateActionStates(IActiveContext*, IActionStateList* states, const PMPoint&,
                                                            IPMUnknown*)
{
    if (!states) return;
    InterfacePtr<ITBTableAttrSuite> suite(TBUITableAttributesDialogs::QuerySuite());
    const bool16 can = suite && (suite.get()->*fCanSet)();
    for (int32 i = 0; i < states->Length(); ++i)
        states->SetNthActionState(i, can && states->GetNthAction(i).Get() == fAction ? kEnabledAction
                                                                                     : kDisabledAction);
}

void TBUITableAttributesActionComponent::DoAction(IActiveContext*, ActionID action, const PMPoint&, IPMUnknown* widget)
{
    InterfacePtr<ITBTableAttrSuite> suite(TBUITableAttributesDialogs::QuerySuite());
    if (!suite || action.Get() != fAction) return;
    TBUITableAttributesDialogs::Open(fResource, this, widget);
}
