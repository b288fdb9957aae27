// The add-rule command: makes a new document rule with the name it carries (none for an
// empty name), appends it to the document's rule list and leaves it as its item list.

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

class TBAddRuleCmd : public Command {
public:
    explicit TBAddRuleCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    void Do() override
    {
        InterfacePtr<IWideStringData> name(this, IID_IWIDESTRINGDATA);
        IDataBase* db = GetItemListReference().GetDataBase();
        if (!name || !db) return;
        const UID uid = db->NewUID(kTBRuleBoss);
        if (uid == kInvalidUID) return ErrorUtils::PMSetGlobalErrorCode(kFailure);
        InterfacePtr<ITBRuleData> rule(UIDRef(db, uid), IID_ITBRULEDATA);
        if (!rule) return ErrorUtils::PMSetGlobalErrorCode(kFailure);
        if (!name->Get().empty()) rule->SetName(name->Get());
        UIDList created(db);
        created.Append(uid);
        SetItemList(created);
        InterfacePtr<ITBFormattingRulesMgr> rules(UIDRef(db, db->GetRootUID()), IID_ITBFORMATTINGRULESMGR);
        if (rules) rules->P_AppendRule(uid);
    }
    void DoNotify() override
    {
        NotifyRulesModelChange(GetItemListReference(), kTBRulesChangedMsg, IID_ITBFORMATTINGRULESMGR, this);
    }
};

}  // namespace

REGISTER_IMPLEMENTATION(TBAddRuleCmd, kTBFormattingRulesAddRuleCmdImpl)
