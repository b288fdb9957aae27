// The set-rule-page-item-data command: copies the rule data it carries onto the rule data
// of each page item of its item list; items without rule data are passed over. Undo
// restores what the items held before.

#include "ITBRulePersistData.h"
#include "TBID.h"
#include "TBRuleNotification.h"
#include "commands/Command.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

namespace {

class TBFormattingRulesSetRulePIData : public Command {
public:
    explicit TBFormattingRulesSetRulePIData(IPMUnknown* boss) : Command(boss) {}

protected:
    void Do() override
    {
        InterfacePtr<ITBRulePersistData> data(this, IID_ITBRULEPERSISTDATA);
        const UIDList& items = GetItemListReference();
        for (int32 i = 0; data && i < items.Length(); ++i) {
            InterfacePtr<ITBRulePersistData> target(items.GetRef(i), IID_ITBRULEPERSISTDATA);
            if (target) target->Copy(data);
        }
    }
    void DoNotify() override
    {
        const UIDList& items = GetItemListReference();
        if (items.IsEmpty()) return;
        NotifyRulesModelChange(items, kTBRulePIDataSetMsg, IID_ITBFORMATTINGRULESETMGR, this);
        NotifyPageItemDataChange(items, kTBRulePIDataSetMsg, this);
    }
};

}  // namespace

REGISTER_IMPLEMENTATION(TBFormattingRulesSetRulePIData, kTBSetRulePageItemDataCmdImpl)
