// The remove-rules command: takes each named rule out of the document's rule list and
// deletes the rule object. Undo brings both back.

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
        InterfacePtr<ITBFormattingRulesMgr> rules(db ? UIDRef(db, db->GetRootUID()) : UIDRef::gNull,
                                                  IID_ITBFORMATTINGRULESMGR);
        if (!names || !rules) return ErrorUtils::PMSetGlobalErrorCode(kFailure);
        // Rule sets are not kept yet, so no set has to let go of a rule first.
        for (const WideString& name : names->GetStringList()) {
            const UIDRef rule = rules->P_GetRuleUIDRef(name);
            if (rule != UIDRef::gNull && rules->P_RemoveRule(rule) == kSuccess) db->DeleteUID(rule.GetUID());
        }
    }
    void DoNotify() override
    {
        NotifyRulesModelChange(GetItemListReference(), kTBRulesChangedMsg, IID_ITBFORMATTINGRULESMGR, this);
    }
};

}  // namespace

REGISTER_IMPLEMENTATION(TBRemoveRulesCmd, kTBRemoveRulesCmdImpl)
