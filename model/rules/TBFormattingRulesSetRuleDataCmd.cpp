// The set-rule-data command: the page items it carries become the content of the rule it
// points to, which takes the first item's pagination attributes and the usage they say; or,
// without page items, the rule takes one pagination attribute by key and the usage it says.

#include "ITBFormattingRulesMgr.h"
#include "ITBPaginationPageItemAttributes.h"
#include "ITBRuleData.h"
#include "TBID.h"
#include "TBRuleNotification.h"
#include "commands/Command.h"
#include "commands/ErrorUtils.h"
#include "objectmodel/IPointerData.h"
#include "objectmodel/IStringListData.h"
#include "objectmodel/IUIDListData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

namespace {

bool IsGroupType(const ITBPaginationPageItemAttributes* attributes)
{
    return attributes->GetIndexedAttribute(ITBPaginationPageItemAttributes::kItemType) ==
           PMString(ITBPaginationPageItemAttributes::kTypeValueGroup);
}

// Once per group, named after the group of `attributes`, or once per record.
void UsageFrom(ITBRuleData* rule, const ITBPaginationPageItemAttributes* attributes)
{
    if (IsGroupType(attributes)) {
        rule->SetUsage(ITBRuleData::eOncePerGroup);
        rule->SetGroupUsageName(
            WideString(attributes->GetIndexedAttribute(ITBPaginationPageItemAttributes::kGroupUsageName)));
        return;
    }
    rule->SetUsage(ITBRuleData::eOncePerRecord);
    rule->SetGroupUsageName(WideString());
}

class TBFormattingRulesSetRuleDataCmd : public Command {
public:
    explicit TBFormattingRulesSetRuleDataCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    void Do() override
    {
        const UIDList& target = GetItemListReference();
        InterfacePtr<ITBFormattingRulesMgr> rules(target.IsEmpty() ? UIDRef::gNull : target.GetRef(0),
                                                  IID_ITBFORMATTINGRULESMGR);
        InterfacePtr<IPointerData> pointer(this, IID_IPOINTERDATA);
        if (!rules || !pointer || !pointer->Get()) return;
        InterfacePtr<ITBRuleData> rule(static_cast<IPMUnknown*>(pointer->Get()), IID_ITBRULEDATA);
        if (!rule) return;
        InterfacePtr<ITBPaginationPageItemAttributes> ruleAttributes(rule, IID_ITBPAGINATIONPAGEITEMATTRIBUTES);

        InterfacePtr<IUIDListData> items(this, IID_IUIDLISTDATA);
        if (const UIDList* given = items ? items->Get() : nullptr) {
            const UIDList content(*given);
            // A capture that fails has taken the rule's old snippet: the command fails so that
            // its sequence gives the rule back.
            if (const ErrorCode assigned = rule->Assign(content); assigned != kSuccess)
                return ErrorUtils::PMSetGlobalErrorCode(assigned);
            InterfacePtr<ITBPaginationPageItemAttributes> first(content.IsEmpty() ? UIDRef::gNull : content.GetRef(0),
                                                                IID_ITBPAGINATIONPAGEITEMATTRIBUTES);
            if (!first || !ruleAttributes) return;
            ruleAttributes->CopyAttributes(first, kTrue);
            UsageFrom(rule, first);
            if (IsGroupType(first)) return;
            ruleAttributes->SetIndexedAttribute(ITBPaginationPageItemAttributes::kItemType,
                                                PMString(ITBPaginationPageItemAttributes::kTypeValueItem));
            ruleAttributes->SetIndexedAttribute(ITBPaginationPageItemAttributes::kGroupUsageName, PMString());
            return;
        }
        InterfacePtr<IStringListData> strings(this, IID_ISTRINGLISTDATA);
        if (!strings || strings->Get().size() != 2 || !ruleAttributes) return;
        ruleAttributes->SetAttribute(strings->Get()[0], strings->Get()[1]);
        UsageFrom(rule, ruleAttributes);
    }
    void DoNotify() override { NotifyPageItemDataChange(GetItemListReference(), kTBRuleContentSetMsg, this); }
};

}  // namespace

REGISTER_IMPLEMENTATION(TBFormattingRulesSetRuleDataCmd, kTBFormattingRulesSetRuleDataCmdImpl)
