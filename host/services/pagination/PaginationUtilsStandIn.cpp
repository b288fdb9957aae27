#include "PaginationUtilsStandIn.h"

#include "ITBFormattingRuleSetMgr.h"
#include "ITBProductGroupWrapper.h"
#include "ITBRecord.h"

#include "base/WideString.h"
#include "objectmodel/InterfacePtr.h"
#include "snippets/ISnippetExport.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>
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

namespace {

int32 gHelpersMade = 0;
int32 gHelpersAlive = 0;
std::function<void()> gWhenMade;

class PaginationHelperStandIn : public ITBPaginationHelper {
public:
    explicit PaginationHelperStandIn(const PMString& assetPath) : fAssetPath(assetPath.GetUTF8String())
    {
        ++gHelpersMade;
        ++gHelpersAlive;
    }
    ~PaginationHelperStandIn() override { --gHelpersAlive; }

    bool16 FindAsset(const PMString& assetName, PMString& file, UIDList&) override
    {
        if (fAssetPath.empty() || assetName.IsEmpty()) return kFalse;
        const std::filesystem::path path =
            std::filesystem::path(fAssetPath) / (assetName.GetUTF8String() + "." + kSnippetFileExtension);
        std::error_code error;
        if (!std::filesystem::is_regular_file(path, error)) return kFalse;
        file = PMString(path.string().c_str(), PMString::kDontTranslateDuringCall);
        return kTrue;
    }

private:
    std::string fAssetPath;
};

}  // namespace

ITBPaginationHelper* PaginationHelperUtilsStandIn::CreatePaginationHelper(const UIDRef&, const PMString& assetPath,
                                                                          ITBProject*)
{
    auto* helper = new PaginationHelperStandIn(assetPath);
    if (gWhenMade) gWhenMade();
    return helper;
}

void PaginationHelperUtilsStandIn::WhenMade(std::function<void()> action)
{
    gWhenMade = std::move(action);
}

int32 PaginationHelperUtilsStandIn::HelpersMade()
{
    return gHelpersMade;
}

int32 PaginationHelperUtilsStandIn::HelpersAlive()
{
    return gHelpersAlive;
}
