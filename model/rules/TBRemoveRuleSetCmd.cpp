// The remove-rule-set command: the document's set of exactly its name goes.

#include "ITBFormattingRuleSetMgr.h"
#include "TBID.h"
#include "TBRuleNotification.h"
#include "commands/Command.h"
#include "objectmodel/IWideStringData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

namespace {

class TBRemoveRuleSetCmd : public Command {
public:
    explicit TBRemoveRuleSetCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return PMString("0x53500kTBRemoveRuleSetKey"); }

    // The document is the first item of the list. An empty list gives a null reference, hence no
    // manager, and nothing is removed.
    void Do() override
    {
        const UIDList& items = GetItemListReference();
        InterfacePtr<ITBFormattingRuleSetMgr> sets(items.IsEmpty() ? UIDRef::gNull : items.GetRef(0),
                                                   IID_ITBFORMATTINGRULESETMGR);
        InterfacePtr<IWideStringData> name(this, IID_IWIDESTRINGDATA);
        // A missing manager or name sets no error code, so the command ends quietly without a
        // change.
        if (!sets || !name) return;
        sets->P_RemoveRuleSet(name->Get());
    }
    void DoNotify() override
    {
        // Sent for the whole item list and without regard to whether Do found a set to remove.
        NotifyRulesModelChange(GetItemListReference(), kTBRuleSetsDeletedMsg, IID_ITBFORMATTINGRULESETMGR, this);
    }
};

}  // namespace

REGISTER_IMPLEMENTATION(TBRemoveRuleSetCmd, kTBRemoveRuleSetCmdImpl)
