// The sort command: orders the document's rules by name as the default language sorts.

#include "ITBFormattingRulesMgr.h"
#include "TBID.h"
#include "TBRuleNotification.h"
#include "commands/Command.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

namespace {

// Acts on the first item of its list alone: it takes the rules manager from that item and lets the
// manager sort itself. The notification afterwards covers the whole list.
class TBFormattingRuleSortCmd : public Command {
public:
    explicit TBFormattingRuleSortCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return PMString("SortByName", PMString::kDontTranslateDuringCall); }

    void Do() override
    {
        const UIDList& items = GetItemListReference();
        // The empty test comes first because GetRef(0) needs an item to return.
        InterfacePtr<ITBFormattingRulesMgr> rules(items.IsEmpty() ? UIDRef::gNull : items.GetRef(0),
                                                  IID_ITBFORMATTINGRULESMGR);
        // An item without a rules manager is passed over, and no error code is set here.
        if (rules) rules->SortRulesList();
    }
    void DoNotify() override
    {
        NotifyRulesModelChange(GetItemListReference(), kTBRulesChangedMsg, IID_ITBFORMATTINGRULESMGR, this);
    }
};

}  // namespace

REGISTER_IMPLEMENTATION(TBFormattingRuleSortCmd, kTBFormattingRuleSortCmdImpl)
