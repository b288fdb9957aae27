#include "PaginationUtilsStandIn.h"

#include "ITBFormattingRuleSetMgr.h"
#include "ITBProductGroupWrapper.h"
#include "ITBRecord.h"

#include "base/WideString.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/IMasterPage.h"
#include "layout/IMasterSpread.h"
#include "layout/IMasterSpreadList.h"
#include "layout/IPageList.h"
#include "layout/PageCommandUtils.h"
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

ErrorCode PaginationUtilsStandIn::ApplyMasterToPage(const UIDRef& document, int32 pagePosition,
                                                    const PMString& masterName)
{
    IDataBase* db = document.GetDataBase();
    InterfacePtr<IPageList> pages(document, IID_IPAGELIST);
    InterfacePtr<IMasterSpreadList> masters(document, IID_IMASTERSPREADLIST);
    if (!db || !pages || !masters || pagePosition < 1 || pagePosition > pages->GetPageCount()) return kFailure;
    UID master = kInvalidUID;
    for (int32 i = 0; i < masters->GetMasterSpreadCount() && !master.IsValid(); ++i) {
        InterfacePtr<IMasterSpread> spread(db, masters->GetNthMasterSpreadUID(i), IID_IMASTERSPREAD);
        if (spread && (spread->GetName() == masterName || spread->GetPrefix() == masterName))
            master = masters->GetNthMasterSpreadUID(i);
    }
    if (!master.IsValid()) return kFailure;
    InterfacePtr<ICommand> apply(PageCommandUtils::CreateApplyMasterSpreadCmd(
        UIDList(UIDRef(db, pages->GetNthPageUID(pagePosition - 1))), UIDRef(db, master)));
    if (!apply) return kFailure;
    const ErrorCode result = CmdUtils::ProcessCommand(apply);
    if (result != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return result;
}

ErrorCode PaginationUtilsStandIn::InsertPage(const UIDRef& document)
{
    IDataBase* db = document.GetDataBase();
    InterfacePtr<IPageList> pages(document, IID_IPAGELIST);
    if (!db || !pages) return kFailure;
    UID master = kInvalidUID;
    if (pages->GetPageCount() > 0)
        if (InterfacePtr<IMasterPage> last(db, pages->GetNthPageUID(pages->GetPageCount() - 1), IID_IMASTERPAGE); last)
            master = last->GetMasterSpreadUID();
    InterfacePtr<ICommand> insert(PageCommandUtils::CreateNewSpreadCmd(document, 1, -1, master));
    if (!insert) return kFailure;
    const ErrorCode result = CmdUtils::ProcessCommand(insert);
    if (result != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return result;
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

ErrorCode PaginationHelperUtilsStandIn::Paginate(const UIDRef&, ITBProject*, ITBDSV*, ITBProductGroupWrapper*,
                                                 PMString& error, int32)
{
    error = PMString("The stand-in pagination module has no pagination rules: nothing was paginated.",
                     PMString::kDontTranslateDuringCall);
    return kFailure;
}

ErrorCode PaginationHelperUtilsStandIn::PaginateMasters(const UIDRef& document, int32, ITBProject* project,
                                                        ITBDSV* view, ITBProductGroupWrapper* wrapper, PMString& error)
{
    return Paginate(document, project, view, wrapper, error, -1);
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
