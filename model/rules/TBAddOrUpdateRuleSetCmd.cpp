// The add-or-update-rule-set command: a negative index adds its rules to the set of its name
// (made when missing); otherwise the set at the index takes its name and then its rules.

#include "ITBFormattingRuleSetMgr.h"
#include "ITBWStringListData.h"
#include "TBID.h"
#include "TBRuleNotification.h"
#include "commands/Command.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/IWideStringData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

namespace {

class TBAddOrUpdateRuleSetCmd : public Command {
public:
    explicit TBAddOrUpdateRuleSetCmd(IPMUnknown* boss) : Command(boss) { SetUndoability(kAutoUndo); }

protected:
    PMString CreateName() override { return PMString("0x53500kTBUpdateRuleSetKey"); }

    void Do() override
    {
        const UIDList& items = GetItemListReference();
        InterfacePtr<ITBFormattingRuleSetMgr> sets(items.IsEmpty() ? UIDRef::gNull : items.GetRef(0),
                                                   IID_ITBFORMATTINGRULESETMGR);
        InterfacePtr<IIntData> index(this, IID_IINTDATA);
        InterfacePtr<IWideStringData> name(this, IID_IWIDESTRINGDATA);
        InterfacePtr<ITBWStringListData> rules(this, IID_ITBWSTRINGLISTDATA);
        if (!sets || !index || !name || !rules) return;
        if (index->Get() < 0) {
            index->Set(sets->P_GetRuleSetIndex(name->Get()));
            sets->P_AddRulesToRuleSet(name->Get(), rules->GetStringList());
            return;
        }
        if (sets->P_GetNthRuleSetName(index->Get()) != name->Get()) sets->P_UpdateRuleSetName(index->Get(), name->Get());
        sets->P_UpdateRuleSetRulesList(name->Get(), rules->GetStringList());
    }
    void DoNotify() override
    {
        NotifyRulesModelChange(GetItemListReference(), kTBRuleSetAddedMsg, IID_ITBFORMATTINGRULESETMGR, this);
    }
};

}  // namespace

REGISTER_IMPLEMENTATION(TBAddOrUpdateRuleSetCmd, kTBFormattingRulesAddOrUpdateRuleSetCmdImpl)
