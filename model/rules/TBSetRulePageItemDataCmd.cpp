// The set-rule-page-item-data command: copies the rule data it carries onto the rule data
// of each page item of its item list. Undo restores what the items held before; an item
// without rule data fails the command and leaves every item as it was.

#include "ITBRulePersistData.h"
#include "TBID.h"
#include "commands/Command.h"
#include "commands/ErrorUtils.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

#include <vector>

namespace {

class TBSetRulePageItemDataCmd : public Command {
public:
    explicit TBSetRulePageItemDataCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return PMString("0x53500kTBSetRulePageItemDataKey"); }

    void Do() override
    {
        InterfacePtr<ITBRulePersistData> data(this, IID_ITBRULEPERSISTDATA);
        const UIDList& items = GetItemListReference();
        std::vector<InterfacePtr<ITBRulePersistData>> targets;
        for (int32 i = 0; data && i < items.Length(); ++i) {
            targets.emplace_back(items.GetRef(i), IID_ITBRULEPERSISTDATA);
            if (!targets.back()) return ErrorUtils::PMSetGlobalErrorCode(kFailure);
        }
        if (!data) return ErrorUtils::PMSetGlobalErrorCode(kFailure);
        for (auto& target : targets) target->Copy(data);
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    }
};

}  // namespace

REGISTER_IMPLEMENTATION(TBSetRulePageItemDataCmd, kTBSetRulePageItemDataCmdImpl)
