// The store-in-document command: gives the document's rule-set manager the storage name it
// carries (empty: the document keeps its rules itself). Nothing is copied between stores;
// an item without a rule-set manager is left alone.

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
    void Do() override
    {
        InterfacePtr<IStringData> storage(this, IID_ISTRINGDATA);
        const UIDList& items = GetItemListReference();
        InterfacePtr<ITBFormattingRuleSetMgr> sets(items.IsEmpty() ? UIDRef::gNull : items.GetRef(0),
                                                   IID_ITBFORMATTINGRULESETMGR);
        if (storage && sets) sets->SetSetName(storage->Get());
    }
    void DoNotify() override
    {
        const UIDList& items = GetItemListReference();
        InterfacePtr<ISubject> subject(items.IsEmpty() ? UIDRef::gNull : items.GetRef(0), IID_ISUBJECT);
        if (!subject) return;
        NotifySessionChange(kTBRuleStorageSetMsg, IID_ITBFORMATTINGRULESETMGR, this);
        subject->ModelChange(kTBRulesChangedMsg, IID_ITBFORMATTINGRULESMGR, this);
        subject->ModelChange(kTBRuleSetAddedMsg, IID_ITBFORMATTINGRULESETMGR, this);
    }
};

}  // namespace

REGISTER_IMPLEMENTATION(TBFormattingRulesSetStoreInDocumentCmd, kTBFormattingRulesSetStoreInDocumentCmdImpl)
