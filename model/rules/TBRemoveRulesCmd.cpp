// The remove-rules command: takes each named rule out of every rule set and the document's
// rule list and deletes the rule object. Undo brings all back.

#include "ITBFormattingRuleSetMgr.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBWStringListData.h"
#include "TBID.h"
#include "TBRuleNotification.h"
#include "commands/Command.h"
#include "commands/ErrorUtils.h"
#include "database/IDataBase.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

namespace {

class TBRemoveRulesCmd : public Command {
public:
    explicit TBRemoveRulesCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return PMString("0x53500kTBDeleteRulesKey"); }

    void Do() override
    {
        InterfacePtr<ITBWStringListData> names(this, IID_ITBWSTRINGLISTDATA);
        IDataBase* db = GetItemListReference().GetDataBase();
        const UIDRef document = db ? UIDRef(db, db->GetRootUID()) : UIDRef::gNull;
        InterfacePtr<ITBFormattingRulesMgr> rules(document, IID_ITBFORMATTINGRULESMGR);
        InterfacePtr<ITBFormattingRuleSetMgr> sets(document, IID_ITBFORMATTINGRULESETMGR);
        if (!names || !rules || !sets) return ErrorUtils::PMSetGlobalErrorCode(kFailure);
        for (const WideString& name : names->GetStringList()) {
            // A name that names no rule still leaves the sets.
            if (const ErrorCode result = sets->P_RemoveRuleFromAllSets(name); result != kSuccess)
                return ErrorUtils::PMSetGlobalErrorCode(result);
            const UIDRef rule = rules->P_GetRuleUIDRef(name);
            if (rule != UIDRef::gNull && rules->P_RemoveRule(rule) == kSuccess) db->DeleteUID(rule.GetUID());
        }
    }
    void DoNotify() override
    {
        NotifyRulesModelChange(GetItemListReference(), kTBRulesChangedMsg, IID_ITBFORMATTINGRULESMGR, this);
        NotifyRulesModelChange(GetItemListReference(), kTBRulesChangedMsg, IID_ITBFORMATTINGRULESETMGR, this);
    }
};

}  // namespace

REGISTER_IMPLEMENTATION(TBRemoveRulesCmd, kTBRemoveRulesCmdImpl)
