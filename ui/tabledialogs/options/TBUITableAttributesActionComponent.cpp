/*
 * Enables and runs five menu actions through one shared base class. A derived constructor only
 * hands the base an action ID, a dialog resource and a predicate. UpdateActionStates and DoAction
 * both ask that same predicate, so an action runs only under the condition that also enables it in
 * the menu. Four of the predicates ask the active selection's table suite, and the pickup's asks
 * for a front document. Nothing is cached between calls, so the answer follows the current
 * selection.
 */
#include "TBUITableAttributesActionComponent.h"

#include "ITBTableAttrSuite.h"
#include "TBUIID.h"
#include "TBUITableAttributesDialogs.h"
#include "actions/IActionStateList.h"
#include "layout/IDocument.h"
#include "layout/ILayoutUIUtils.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

REGISTER_IMPLEMENTATION(TBUITableCellAttributesActionComponent, kTBUITableCellAttributesActionComponentImpl)
REGISTER_IMPLEMENTATION(TBUITableColAttributesActionComponent, kTBUITableColAttributesActionComponentImpl)
REGISTER_IMPLEMENTATION(TBUITableRowAttributesActionComponent, kTBUITableRowAttributesActionComponentImpl)
REGISTER_IMPLEMENTATION(TBUITableOptionsActionComponent, kTBUITableOptionsActionComponentImpl)
REGISTER_IMPLEMENTATION(TBUITableCellPickupActionComponent, kTBUITableCellPickupActionComponentImpl)

namespace {

// The suite method is a template argument, so each instantiation is a plain function that fits the
// base's bool16 (*)() pointer. A selection without the suite gives kFalse.
template <bool16 (ITBTableAttrSuite::*can)() const>
bool16 TableAttrsACSuiteCan()
{
    InterfacePtr<ITBTableAttrSuite> suite(TBUITableAttributesDialogs::QuerySuite());
    return suite && (suite.get()->*can)() ? kTrue : kFalse;
}

// The pickup works on the selected cells, else on every table of the front document.
bool16 TableAttrsACHasFrontDocument()
{
    Utils<ILayoutUIUtils> layout;
    InterfacePtr<IDocument> front(layout ? layout->QueryFrontDocument() : nullptr);
    return front ? kTrue : kFalse;
}

}  // namespace

TBUITableCellAttributesActionComponent::TBUITableCellAttributesActionComponent(IPMUnknown* boss)
    : TBUITableAttributesActionComponent(boss, kTBUITableCellOptionsAction.Get(),
                                         kTBUITableCellOptionsDialogRsrcID.Get(),
                                         &TableAttrsACSuiteCan<&ITBTableAttrSuite::CanSetAnyCellOptions>)
{
}

TBUITableColAttributesActionComponent::TBUITableColAttributesActionComponent(IPMUnknown* boss)
    : TBUITableAttributesActionComponent(boss, kTBUITableColumnOptionsAction.Get(),
                                         kTBUITableColumnOptionsDialogRsrcID.Get(),
                                         &TableAttrsACSuiteCan<&ITBTableAttrSuite::CanSetAnyColumnOptions>)
{
}

TBUITableRowAttributesActionComponent::TBUITableRowAttributesActionComponent(IPMUnknown* boss)
    : TBUITableAttributesActionComponent(boss, kTBUITableRowOptionsAction.Get(),
                                         kTBUITableRowOptionsDialogRsrcID.Get(),
                                         &TableAttrsACSuiteCan<&ITBTableAttrSuite::CanSetAnyRowOptions>)
{
}

// Gated by whether population data can be read, where the cell, column and row actions ask whether
// options can be set.
TBUITableOptionsActionComponent::TBUITableOptionsActionComponent(IPMUnknown* boss)
    : TBUITableAttributesActionComponent(boss, kTBUITableOptionsAction.Get(), kTBUITableOptionsDialogRsrcID.Get(),
                                         &TableAttrsACSuiteCan<&ITBTableAttrSuite::CanGetTablePopulationData>)
{
}

TBUITableCellPickupActionComponent::TBUITableCellPickupActionComponent(IPMUnknown* boss)
    : TBUITableAttributesActionComponent(boss, kTBUITableCellPickupAction.Get(),
                                         kTBUITableCellPickupDialogRsrcID.Get(), &TableAttrsACHasFrontDocument)
{
}

void TBUITableAttributesActionComponent::UpdateActionStates(IActiveContext*, IActionStateList* states, const PMPoint&,
                                                            IPMUnknown*)
{
    if (!states) return;
    // Asked once for the whole list, because the answer does not depend on the entry.
    const bool16 can = fEnabled();
    // Entries other than fAction are disabled, not skipped: in a list of three with fAction
    // second, only the second can end up enabled.
    for (int32 i = 0; i < states->Length(); ++i)
        states->SetNthActionState(i, can && states->GetNthAction(i).Get() == fAction ? kEnabledAction
                                                                                     : kDisabledAction);
}

void TBUITableAttributesActionComponent::DoAction(IActiveContext*, ActionID action, const PMPoint&, IPMUnknown* widget)
{
    // The predicate is asked again because the selection may have changed since the menu states
    // were last updated.
    if (action.Get() != fAction || !fEnabled()) return;
    // Passing this lets Open find the panel menu utilities on the component's own boss.
    TBUITableAttributesDialogs::Open(fResource, this, widget);
}
