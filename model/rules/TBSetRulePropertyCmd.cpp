// The set-rule-property command: gives the rule of its item list the rule data it carries
// and, when it carries one, a new name; a changed name follows into the document's record
// markers, page items and rule sets. A rule without its managers is left alone.

#include "ITBFormattingRuleSetMgr.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBRuleData.h"
#include "TBID.h"
#include "TBRuleNotification.h"
#include "commands/Command.h"
#include "commands/ErrorUtils.h"
#include "database/IDataBase.h"
#include "objectmodel/IWideStringData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

namespace {

class TBSetRulePropertyCmd : public Command {
public:
    explicit TBSetRulePropertyCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return PMString("0x53500kTBUpdateRuleKey"); }

    void Do() override
    {
        fRenamed = kFalse;
        const UIDList& items = GetItemListReference();
        IDataBase* db = items.GetDataBase();
        InterfacePtr<ITBRuleData> data(this, IID_ITBRULEDATA);
        InterfacePtr<IWideStringData> newName(this, IID_IWIDESTRINGDATA);
        InterfacePtr<ITBFormattingRulesMgr> rules(db ? UIDRef(db, db->GetRootUID()) : UIDRef::gNull,
                                                  IID_ITBFORMATTINGRULESMGR);
        InterfacePtr<ITBRuleData> rule(items.IsEmpty() ? UIDRef::gNull : items.GetRef(0), IID_ITBRULEDATA);
        InterfacePtr<ITBFormattingRuleSetMgr> sets(rules, IID_ITBFORMATTINGRULESETMGR);
        if (!data || !rules || !sets || !rule) return;
        const WideString oldName = rule->GetName();
        rules->CopyRuleData(data, rule);
        if (newName && !newName->Get().empty()) rule->SetName(newName->Get());
        if (rule->GetName() == oldName) return;
        const ErrorCode synced = rules->SyncOnRuleNameChange(oldName, rule->GetName());
        if (synced != kSuccess) return ErrorUtils::PMSetGlobalErrorCode(synced);
        sets->SyncOnRuleNameChange(oldName, rule->GetName());
        fRenamed = kTrue;
    }
    void DoNotify() override
    {
        const UIDList& items = GetItemListReference();
        NotifyRulesModelChange(items, kTBRulePropertyChangedMsg, IID_ITBFORMATTINGRULESMGR, this);
        if (fRenamed) NotifyRulesModelChange(items, kTBRulePropertyChangedMsg, IID_ITBFORMATTINGRULESETMGR, this);
        NotifyPageItemDataChange(items, kTBRulePropertyChangedMsg, this);
    }

private:
    // Whether Do renamed the rule, for DoNotify.
    bool16 fRenamed = kFalse;
};

}  // namespace

REGISTER_IMPLEMENTATION(TBSetRulePropertyCmd, kTBSetRulePropertyCmdImpl)
