// The set-rule-data command: the page items it carries become the content of the rule it
// points to, and the first item's pagination attributes say how the rule is used.

#include "ITBPaginationPageItemAttributes.h"
#include "ITBRuleData.h"
#include "TBID.h"
#include "commands/Command.h"
#include "commands/ErrorUtils.h"
#include "objectmodel/IPointerData.h"
#include "objectmodel/IUIDListData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

namespace {

class TBFormattingRulesSetRuleDataCmd : public Command {
public:
    explicit TBFormattingRulesSetRuleDataCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return PMString("0x53500kTBUpdateRuleKey"); }

    void Do() override
    {
        InterfacePtr<IUIDListData> items(this, IID_IUIDLISTDATA);
        InterfacePtr<IPointerData> pointer(this, IID_IPOINTERDATA);
        auto* rule = pointer ? static_cast<ITBRuleData*>(pointer->Get()) : nullptr;
        if (!items || !rule) return ErrorUtils::PMSetGlobalErrorCode(kFailure);
        const UIDList* content = items->Get();
        if (!content || content->IsEmpty()) return;
        if (const ErrorCode assigned = rule->Assign(*content); assigned != kSuccess)
            return ErrorUtils::PMSetGlobalErrorCode(assigned);
        InterfacePtr<ITBPaginationPageItemAttributes> first(content->GetRef(0), IID_ITBPAGINATIONPAGEITEMATTRIBUTES);
        if (!first) return;
        InterfacePtr<ITBPaginationPageItemAttributes> ruleAttributes(rule, IID_ITBPAGINATIONPAGEITEMATTRIBUTES);
        if (first->GetStringAttribute(ITBPaginationPageItemAttributes::kItemType) ==
            PMString(ITBPaginationPageItemAttributes::kTypeValueGroup)) {
            rule->SetUsage(ITBRuleData::eOncePerGroup);
            rule->SetGroupUsageName(
                WideString(first->GetStringAttribute(ITBPaginationPageItemAttributes::kGroupUsageName)));
            return;
        }
        rule->SetUsage(ITBRuleData::eOncePerRecord);
        rule->SetGroupUsageName(WideString());
        if (!ruleAttributes) return;
        ruleAttributes->SetStringAttribute(ITBPaginationPageItemAttributes::kItemType,
                                           PMString(ITBPaginationPageItemAttributes::kTypeValueItem));
        ruleAttributes->SetStringAttribute(ITBPaginationPageItemAttributes::kGroupUsageName, PMString());
    }
};

}  // namespace

REGISTER_IMPLEMENTATION(TBFormattingRulesSetRuleDataCmd, kTBFormattingRulesSetRuleDataCmdImpl)
