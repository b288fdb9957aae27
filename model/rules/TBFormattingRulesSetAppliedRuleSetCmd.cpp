// The set-applied-rule-set command: names the rule set applied to each story of its item
// list (wide-string data; an empty name detaches the rule set). It goes with the step
// before it, whatever it is asked.

#include "ITBAppliedRuleSet.h"
#include "TBID.h"
#include "TBRuleNotification.h"
#include "commands/Command.h"
#include "commands/ErrorUtils.h"
#include "database/IDataBase.h"
#include "layout/IDocument.h"
#include "objectmodel/IWideStringData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISubject.h"
#include "session/SessionIDs.h"

namespace {

class TBFormattingRulesSetAppliedRuleSetCmd : public Command {
public:
    explicit TBFormattingRulesSetAppliedRuleSetCmd(IPMUnknown* boss) : Command(boss) { SetUndoability(kAutoUndo); }

    Undoability GetUndoability() const override { return kAutoUndo; }

protected:
    PMString CreateName() override { return PMString("0x53500kTBUpdateRuleSetKey"); }

    void Do() override
    {
        const UIDList& items = GetItemListReference();
        IDataBase* db = items.GetDataBase();
        InterfacePtr<IWideStringData> data(this, IID_IWIDESTRINGDATA);
        const WideString name = data ? data->Get() : WideString();
        for (int32 i = 0; db && i < items.Length(); ++i) {
            // A story gone by the time a scheduled copy runs is passed over: the stories after
            // it are still named.
            if (!db->IsValidUID(items[i])) continue;
            InterfacePtr<ITBAppliedRuleSet> applied(items.GetRef(i), IID_ITBAPPLIEDRULESET);
            if (!applied) return ErrorUtils::PMSetGlobalErrorCode(kFailure);
            applied->SetRuleSetName(name);
        }
    }

    void DoNotify() override
    {
        // The frames showing rule data redraw on the rule-content change.
        NotifyPageItemDataChange(GetItemListReference(), kTBRuleContentSetMsg, this);
    }
};

}  // namespace

REGISTER_IMPLEMENTATION(TBFormattingRulesSetAppliedRuleSetCmd, kTBFormattingRulesSetAppliedRuleSetCmdImpl)
