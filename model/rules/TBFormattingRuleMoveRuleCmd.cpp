// The move command: items are the document, the rule to move and the rule it goes before.

#include "ITBFormattingRulesMgr.h"
#include "TBID.h"
#include "TBRuleNotification.h"
#include "commands/Command.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

namespace {

class TBFormattingRuleMoveRuleCmd : public Command {
public:
    explicit TBFormattingRuleMoveRuleCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return PMString("Move Rule", PMString::kDontTranslateDuringCall); }

    void Do() override
    {
        const UIDList& items = GetItemListReference();
        // With fewer than three items the command does nothing and sets no error of its own.
        if (items.Length() < 3) return;
        // The rules manager is an interface on the document item; when it is not there, the move
        // is skipped.
        InterfacePtr<ITBFormattingRulesMgr> rules(items.GetRef(0), IID_ITBFORMATTINGRULESMGR);
        if (rules) rules->MoveRuleBefore(items[1], items[2]);
    }
    void DoNotify() override
    {
        // Observers get the same item list that Do worked on, under the rules manager's interface
        // ID.
        NotifyRulesModelChange(GetItemListReference(), kTBRuleMovedMsg, IID_ITBFORMATTINGRULESMGR, this);
    }
};

}  // namespace

// Ties the class to its implementation ID, through which the host creates it.
REGISTER_IMPLEMENTATION(TBFormattingRuleMoveRuleCmd, kTBFormattingRuleMoveRuleCmdImpl)
