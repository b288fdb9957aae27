// The store-in-document command: gives the document's rule-set manager the storage name it
// carries (empty: the document keeps its rules itself). Nothing is copied between stores.

#include "ITBFormattingRuleSetMgr.h"
#include "ITBFormattingRulesMgr.h"
#include "TBID.h"
#include "TBRuleNotification.h"
#include "commands/Command.h"
#include "commands/ErrorUtils.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

namespace {

class TBFormattingRulesSetStoreInDocumentCmd : public Command {
public:
    explicit TBFormattingRulesSetStoreInDocumentCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return PMString("0x53500kTBSetRuleStorageKey"); }

    void Do() override
    {
        InterfacePtr<IStringData> storage(this, IID_ISTRINGDATA);
        const UIDList& items = GetItemListReference();
        InterfacePtr<ITBFormattingRuleSetMgr> sets(items.IsEmpty() ? UIDRef::gNull : items.GetRef(0),
                                                   IID_ITBFORMATTINGRULESETMGR);
        if (!storage || !sets) return ErrorUtils::PMSetGlobalErrorCode(kFailure);
        sets->SetSetName(storage->Get());
    }
    void DoNotify() override
    {
        NotifyRulesModelChange(GetItemListReference(), kTBRulesChangedMsg, IID_ITBFORMATTINGRULESMGR, this);
        NotifyRulesModelChange(GetItemListReference(), kTBRuleSetsDeletedMsg, IID_ITBFORMATTINGRULESETMGR, this);
    }
};

}  // namespace

REGISTER_IMPLEMENTATION(TBFormattingRulesSetStoreInDocumentCmd, kTBFormattingRulesSetStoreInDocumentCmdImpl)
