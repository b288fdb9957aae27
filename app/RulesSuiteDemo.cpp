/*
 * Exercises the rules suite as a user's selection would reach it: finds a placed rule, selects it,
 * then locks and unlocks it through the suite. The suite comes from the active selection, so
 * selecting has to succeed before it is queried. The outcome is read back from the placed item's
 * own persistent data, which checks the suite against the document and not against its own
 * answers.
 */
#include "RulesSuiteDemo.h"

#include "ITBRulePersistData.h"
#include "ITBRulesSuite.h"
#include "TBID.h"

#include "layout/IHierarchy.h"
#include "layout/ISpreadList.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "selection/ISelectionUtils.h"

#include <ostream>

namespace {

// The first page item of the document's first spread that shows the rule.
UIDRef FindPlacedRule(const UIDRef& document, const WideString& rule)
{
    InterfacePtr<ISpreadList> spreads(document, IID_ISPREADLIST);
    // Looks at the spread with index 0 alone; a rule placed on a later spread is not found. A
    // missing spread list leads to kInvalidUID and so to the null reference.
    InterfacePtr<IHierarchy> spread(document.GetDataBase(), spreads ? spreads->GetNthSpreadUID(0) : kInvalidUID,
                                    IID_IHIERARCHY);
    if (!spread) return UIDRef::gNull;
    UIDList items(document.GetDataBase());
    spread->GetDescendents(&items, IID_ITBRULEPERSISTDATA);
    for (int32 i = 0; i < items.Length(); ++i) {
        InterfacePtr<ITBRulePersistData> data(items.GetRef(i), IID_ITBRULEPERSISTDATA);
        // Names must match exactly, and the first match in the list wins when the rule is placed
        // more than once.
        if (data && data->GetRuleName() == rule) return items.GetRef(i);
    }
    return UIDRef::gNull;
}

const char* YesNo(bool16 answer)
{
    return answer ? "yes" : "no";
}

}  // namespace

bool ShowRulesSuite(const UIDRef& document, std::ostream& out)
{
    const UIDRef placed = FindPlacedRule(document, WideString("Living Card"));
    Utils<ISelectionUtils> selection;
    // The tests run left to right, so nothing is selected unless the item was found and the
    // selection utilities exist.
    if (placed == UIDRef::gNull || !selection || !selection->SelectItems(UIDList(placed))) {
        out << "The placed \"Living Card\" could not be selected.\n";
        return false;
    }
    InterfacePtr<ITBRulesSuite> suite(selection->QueryActiveSuite<ITBRulesSuite>());
    InterfacePtr<ITBRulePersistData> data(placed, IID_ITBRULEPERSISTDATA);
    if (!suite || !data) {
        out << "The selection offers no rules suite.\n";
        return false;
    }
    out << "The placed \"Living Card\" selected; the rules suite can lock it: " << YesNo(suite->CanLockRules())
        << ", inspect it: " << YesNo(suite->CanInspectRule()) << "\n";
    const ErrorCode locked = suite->LockRules();
    // Kept in a variable because it is asked while the item should be locked and is needed again
    // after unlocking, when the suite's answer may differ.
    const bool16 canUnlock = suite->CanUnlockRules();
    out << "Locked through the rules suite: " << YesNo(data->IsLocked()) << "; CanUnlockRules: " << YesNo(canUnlock)
        << ", CanUpdateSelectedRules: " << YesNo(suite->CanUpdateSelectedRules()) << "\n";
    // When unlocking is not offered it is not tried, and kFailure stands for its result, so the
    // last line returns false.
    const ErrorCode unlocked = canUnlock ? suite->UnlockRules() : kFailure;
    out << "Unlocked again: " << YesNo(unlocked == kSuccess && !data->IsLocked())
        << "; CanLockRules: " << YesNo(suite->CanLockRules()) << "\n\n";
    // Success needs both calls to report kSuccess, unlocking to have been offered and the item to
    // end unlocked. The other answers are only printed.
    return locked == kSuccess && canUnlock && unlocked == kSuccess && !data->IsLocked();
}
