/*
 * Enables and runs one menu command through the rules suite of the active selection, looked up
 * afresh each time, so nothing is kept between calls. Running it repeats the enabling test, then
 * gets the records' wrapper together with their view and hands both to the suite.
 */
#include "PaginationPlaceAction.h"

#include "ITBDSVUtilities.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProductGroupWrapperFactory.h"
#include "ITBRulesSuite.h"

#include "actions/IActionStateList.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "selection/ISelectionUtils.h"
#include "user/CAlert.h"

namespace {

InterfacePtr<ITBRulesSuite> QueryRulesSuite()
{
    Utils<ISelectionUtils> selection;
    return InterfacePtr<ITBRulesSuite>(selection ? selection->QueryActiveSuite<ITBRulesSuite>() : nullptr);
}

}  // namespace

void PaginationPlaceAction::UpdateActionStates(IActiveContext*, IActionStateList* states, const PMPoint&, IPMUnknown*)
{
    if (!states) return;
    for (int32 n = 0; n < states->Length(); ++n) {
        if (states->GetNthAction(n) != kPlaceUsingRulesAction) continue;
        InterfacePtr<ITBRulesSuite> suite = QueryRulesSuite();
        // A selection without the suite disables the action; other actions in the list keep their
        // state.
        states->SetNthActionState(n, suite && suite->CanPlaceDataUsingRules() ? kEnabledAction : kDisabledAction);
    }
}

void PaginationPlaceAction::DoAction(IActiveContext*, ActionID action, const PMPoint&, IPMUnknown*)
{
    if (action != kPlaceUsingRulesAction) return;
    InterfacePtr<ITBRulesSuite> suite = QueryRulesSuite();
    // The selection may have changed since the state was set; failing here ends without an alert.
    if (!suite || !suite->CanPlaceDataUsingRules()) return;
    Utils<ITBDSVUtilities> views;
    UIDRef project, view;
    InterfacePtr<ITBProductGroupWrapper> wrapper(
        views ? views->QueryProductGroupWrapper(project, view, ITBProductGroupWrapperFactory::eQueryWrapperFlags(1))
              : nullptr);
    // A null `views` also ends here, through the null wrapper.
    if (!wrapper || !view.GetDataBase()) {
        CAlert::InformationAlert(PMString("0x53500kTBPleaseMakeASelectionStringKey"));
        return;
    }
    // The suite tells what went wrong itself; its result is not its success.
    suite->PlaceDataUsingRules(view, wrapper);
}
