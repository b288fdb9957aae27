// The set-applied-rule-set command: names the rule set applied to each story of its item
// list (wide-string data; an empty name detaches the rule set).

#include "TBID.h"
#include "TBRuleSetFacade.h"
#include "commands/Command.h"
#include "commands/ErrorUtils.h"
#include "database/IDataBase.h"
#include "objectmodel/IWideStringData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

namespace {

class TBFormattingRulesSetAppliedRuleSetCmd : public Command {
public:
    explicit TBFormattingRulesSetAppliedRuleSetCmd(IPMUnknown* boss) : Command(boss) { SetUndoability(kAutoUndo); }

protected:
    PMString CreateName() override { return PMString("0x53500kTBUpdateRuleSetKey"); }

    void Do() override
    {
        const UIDList& items = GetItemListReference();
        IDataBase* db = items.GetDataBase();
        InterfacePtr<IWideStringData> data(this, IID_IWIDESTRINGDATA);
        const WideString name = data ? data->Get() : WideString();
        for (int32 i = 0; db && i < items.Length(); ++i) {
            // A story gone by the time a scheduled copy runs ends the command quietly.
            if (!db->IsValidUID(items[i])) return ErrorUtils::PMSetGlobalErrorCode(kSuccess);
            InterfacePtr<ITBRuleSetFacade> facade(items.GetRef(i), IID_ITBRULESETFACADE);
            auto* story = dynamic_cast<TBRuleSetFacade*>(facade.get());
            if (!story) return ErrorUtils::PMSetGlobalErrorCode(kFailure);
            story->SetRuleSetName(name);
        }
    }
};

}  // namespace

REGISTER_IMPLEMENTATION(TBFormattingRulesSetAppliedRuleSetCmd, kTBFormattingRulesSetAppliedRuleSetCmdImpl)
