#include "PaginationUtilsStandIn.h"

#include "ITBFormattingRuleSetMgr.h"
#include "ITBProductGroupWrapper.h"
#include "ITBRecord.h"

#include "base/WideString.h"
#include "objectmodel/InterfacePtr.h"

#include <algorithm>
#include <map>
#include <utility>

namespace {

// Set name and record key ("" for any product) -> the rules allowed.
std::map<std::pair<std::string, std::string>, std::vector<std::string>>& AllowedRules()
{
    static std::map<std::pair<std::string, std::string>, std::vector<std::string>> rules;
    return rules;
}

}  // namespace

void PaginationUtilsStandIn::AllowRules(const std::string& setName, const std::vector<std::string>& ruleNames,
                                        const std::string& recordKey)
{
    AllowedRules()[{setName, recordKey}] = ruleNames;
}

void PaginationUtilsStandIn::ClearRules()
{
    AllowedRules().clear();
}

K2Vector<PMString> PaginationUtilsStandIn::GetAllowedRuleNames(const UIDRef& ruleSetManager, const PMString& setName,
                                                               ITBProductGroupWrapper* wrapper, int32)
{
    K2Vector<PMString> allowed;
    InterfacePtr<ITBFormattingRuleSetMgr> sets(ruleSetManager, IID_ITBFORMATTINGRULESETMGR);
    K2Vector<WideString> members;
    if (!sets || sets->GetRules(WideString(setName), members, nullptr) != kSuccess) return allowed;
    ITBProductGroupWrapper* record = wrapper ? wrapper->GetFirstRecordWrapper() : nullptr;
    ITBRecord* data = record ? record->GetRecordForFieldByIndex(0) : nullptr;
    const std::string set = setName.GetUTF8String();
    const auto& rules = AllowedRules();
    auto found = data ? rules.find({set, data->GetUniqueIdentifier().GetUTF8String()}) : rules.end();
    if (found == rules.end()) found = rules.find({set, std::string()});
    for (const WideString& member : members) {
        const bool kept = found == rules.end() || std::find(found->second.begin(), found->second.end(),
                                                            member.GetUTF8String()) != found->second.end();
        if (kept) allowed.push_back(PMString(member));
    }
    return allowed;
}
