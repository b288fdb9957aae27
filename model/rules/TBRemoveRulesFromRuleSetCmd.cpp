// The remove-rules-from-rule-set command: takes rules out of one rule set of the document
// (its first item) without deleting them. A set of no such name changes nothing.

#include "ITBFormattingRuleSetMgr.h"
#include "ITBWStringListData.h"
#include "TBID.h"
#include "TBRuleNotification.h"
#include "commands/Command.h"
#include "commands/ErrorUtils.h"
#include "objectmodel/IWideStringData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

namespace {

class TBRemoveRulesFromRuleSetCmd : public Command {
public:
    explicit TBRemoveRulesFromRuleSetCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return PMString("0x53500kTBRemoveRuleFromRuleSetSetMenuStringKey"); }

    // Takes two inputs from the command itself, the name of the set and the list of rule names,
    // and one from the item list, the document whose manager does the work.
    void Do() override
    {
        InterfacePtr<IWideStringData> set(this, IID_IWIDESTRINGDATA);
        InterfacePtr<ITBWStringListData> rules(this, IID_ITBWSTRINGLISTDATA);
        const UIDList& items = GetItemListReference();
        InterfacePtr<ITBFormattingRuleSetMgr> sets(items.IsEmpty() ? UIDRef::gNull : items.GetRef(0),
                                                   IID_ITBFORMATTINGRULESETMGR);
        // Unlike a set name that matches nothing, a missing input or an empty item list fails the
        // command.
        if (!set || !rules || !sets) return ErrorUtils::PMSetGlobalErrorCode(kFailure);
        sets->P_RemoveRulesFromRuleSet(set->Get(), rules->GetStringList());
        // Clears whatever error code the removal may have left, so the command counts as done once
        // the manager has been called.
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    }
    void DoNotify() override
    {
        // The rules themselves still exist, so only the rule-set manager's interface is named as
        // changed.
        NotifyRulesModelChange(GetItemListReference(), kTBRulesLeftRuleSetMsg, IID_ITBFORMATTINGRULESETMGR, this);
    }
};

}  // namespace

REGISTER_IMPLEMENTATION(TBRemoveRulesFromRuleSetCmd, kTBRemoveRulesFromRuleSetCmdImpl)
