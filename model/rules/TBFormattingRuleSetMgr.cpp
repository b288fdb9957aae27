#include "TBFormattingRuleSetMgr.h"

#include "ITBFormattingRulesMgr.h"
#include "ITBProductGroupWrapper.h"
#include "ITBRuleData.h"
#include "ITBWStringListData.h"
#include "TBStringUtils.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/IPMStream.h"
#include "database/IDataBase.h"
#include "user/CAlert.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/Boss.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/IWideStringData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "text/IStoryList.h"
#include "user/TaskProgressBar.h"
#include "ITBRuleSetFacade.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

REGISTER_PERSISTENT_IMPLEMENTATION(TBFormattingRuleSetMgr, kTBFormattingRuleSetMgrImpl)

namespace fs = std::filesystem;

namespace {

bool16 SameIgnoringCase(const WideString& a, const WideString& b) { return TBStringUtils::IsEqual(a, b, kFalse, kFalse); }

// Appends each name the list does not hold yet (letter case ignored).
void AddRuleList(std::vector<WideString>& list, const K2Vector<WideString>& rules)
{
    for (const WideString& rule : rules)
        if (std::none_of(list.begin(), list.end(), [&](const WideString& held) { return SameIgnoringCase(held, rule); }))
            list.push_back(rule);
}

// "The rule set "<name>"<tail>", for the caller to show.
void SetSetError(PMString& error, const WideString& name, const char* tail)
{
    error = PMString("The rule set \"", PMString::kDontTranslateDuringCall);
    error.Append(PMString(name));
    error.Append(tail);
    error.SetTranslatable(kFalse);
}

constexpr const char* kInStorageYet = "\" cannot be changed in a rule storage yet.";

struct MatchedRule {
    int32 fMatchCount;
    bool16 fIsDefault;
    WideString fRuleName;
};

}  // namespace

WideString TBFormattingRuleSetMgr::P_GetNthRuleSetName(int32 index) const
{
    return index < 0 || index >= P_GetRuleSetCount() ? WideString() : fStoredSets[static_cast<size_t>(index)].fName;
}

int32 TBFormattingRuleSetMgr::P_GetRuleSetIndex(const WideString& name) const
{
    for (int32 i = 0; i < P_GetRuleSetCount(); ++i)
        if (TBStringUtils::IsEqual(fStoredSets[static_cast<size_t>(i)].fName, name, kTrue, kFalse)) return i;
    return -1;
}

TBFormattingRuleSetMgr::StoredSet* TBFormattingRuleSetMgr::FindSetIgnoringCase(const WideString& name)
{
    for (StoredSet& set : fStoredSets)
        if (SameIgnoringCase(set.fName, name)) return &set;
    return nullptr;
}

ErrorCode TBFormattingRuleSetMgr::P_GetRuleSetRulesList(const WideString& name, K2Vector<WideString>& rules) const
{
    for (const StoredSet& set : fStoredSets) {
        if (!SameIgnoringCase(set.fName, name)) continue;
        rules.clear();
        for (const WideString& rule : set.fRules) rules.push_back(rule);
        return kSuccess;
    }
    return kFailure;
}

ErrorCode TBFormattingRuleSetMgr::P_UpdateRuleSet(int32 index, const WideString& name,
                                                  const K2Vector<WideString>& rules)
{
    const UIDRef self = ::GetUIDRef(this);
    IDataBase* db = self.GetDataBase();
    InterfacePtr<ICommand> command(
        CmdUtils::CreateCommand(kTBAddOrUpdateRuleSetCmdBoss, db ? UIDList(UIDRef(db, db->GetRootUID())) : UIDList()));
    InterfacePtr<IIntData> at(command, IID_IINTDATA);
    InterfacePtr<IWideStringData> setName(command, IID_IWIDESTRINGDATA);
    InterfacePtr<ITBWStringListData> names(command, IID_ITBWSTRINGLISTDATA);
    if (!db || !command || !at || !setName || !names) return kFailure;
    at->Set(index);
    setName->Set(name);
    names->SetStringList(rules);
    const ErrorCode result = CmdUtils::ProcessCommand(command);
    if (result != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return result;
}

void TBFormattingRuleSetMgr::P_AddRulesToRuleSet(const WideString& name, const K2Vector<WideString>& rules)
{
    PreDirty();
    if (StoredSet* set = FindSetIgnoringCase(name)) return AddRuleList(set->fRules, rules);
    StoredSet added{name, {}};
    AddRuleList(added.fRules, rules);
    fStoredSets.push_back(added);
}

void TBFormattingRuleSetMgr::P_UpdateRuleSetRulesList(const WideString& name, const K2Vector<WideString>& rules)
{
    StoredSet* set = FindSetIgnoringCase(name);
    if (!set) return;
    PreDirty();
    set->fRules.assign(rules.begin(), rules.end());
}

void TBFormattingRuleSetMgr::P_UpdateRuleSetName(int32 index, const WideString& name)
{
    if (index < 0 || index >= P_GetRuleSetCount() || fStoredSets[static_cast<size_t>(index)].fName == name) return;
    PreDirty();
    // A story that cannot follow keeps the old name; the set is renamed all the same.
    RenameRuleSetInDocument(fStoredSets[static_cast<size_t>(index)].fName, name);
    fStoredSets[static_cast<size_t>(index)].fName = name;
}

void TBFormattingRuleSetMgr::P_RemoveRuleSet(const WideString& name)
{
    const int32 index = P_GetRuleSetIndex(name);
    if (index < 0) return;
    PreDirty();
    fStoredSets.erase(fStoredSets.begin() + index);
}

ErrorCode TBFormattingRuleSetMgr::P_RemoveRuleSets(const K2Vector<WideString>& names)
{
    ErrorCode result = kSuccess;
    for (const WideString& name : names) {
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kTBRemoveRuleSetCmdBoss, UIDList(::GetUIDRef(this))));
        InterfacePtr<IWideStringData> setName(command, IID_IWIDESTRINGDATA);
        InterfacePtr<IBoolData> flag(command, IID_IBOOLDATA);
        if (!command || !setName || !flag) return kFailure;
        setName->Set(name);
        flag->Set(kFalse);
        result = CmdUtils::ProcessCommand(command);
        if (result != kSuccess) {
            ErrorUtils::PMSetGlobalErrorCode(kSuccess);
            return result;
        }
    }
    return result;
}

ErrorCode TBFormattingRuleSetMgr::P_CopyRuleSet(const WideString& from, const WideString& to)
{
    if (P_GetRuleSetIndex(from) < 0) return kFailure;
    // Onto itself the rules would only be added to the set that holds them already.
    if (from == to) return kSuccess;
    K2Vector<WideString> rules;
    P_GetRuleSetRulesList(from, rules);
    return P_UpdateRuleSet(-1, to, rules);
}

ErrorCode TBFormattingRuleSetMgr::RemoveRuleSets(const K2Vector<WideString>& names, PMString& error)
{
    if (!fSetName.IsEmpty()) {
        SetSetError(error, names.empty() ? WideString() : names[0], kInStorageYet);
        return kFailure;
    }
    for (const WideString& name : names)
        if (P_GetRuleSetIndex(name) < 0) {
            SetSetError(error, name, "\": rule set not found.");
            return kFailure;
        }
    return P_RemoveRuleSets(names);
}

ErrorCode TBFormattingRuleSetMgr::CopyRuleSet(const WideString& from, const WideString& to, PMString& error)
{
    if (!fSetName.IsEmpty()) {
        SetSetError(error, from, kInStorageYet);
        return kFailure;
    }
    if (P_GetRuleSetIndex(from) < 0) {
        SetSetError(error, from, "\": rule set not found.");
        return kFailure;
    }
    return P_CopyRuleSet(from, to);
}

ErrorCode TBFormattingRuleSetMgr::RenameRuleSet(const WideString& oldName, const WideString& newName, PMString& error)
{
    if (!fSetName.IsEmpty()) {
        SetSetError(error, oldName, kInStorageYet);
        return kFailure;
    }
    const int32 index = P_GetRuleSetIndex(oldName);
    // An unknown set used to be added under the index -1: report it instead.
    if (index < 0) {
        SetSetError(error, oldName, "\": rule set not found.");
        return kFailure;
    }
    if (oldName == newName) return kSuccess;
    // The renamed set's rules are written to the first set of the new name (letter case
    // ignored): another set of that name would lose its own rules.
    for (int32 i = 0; i < P_GetRuleSetCount(); ++i)
        if (i != index && SameIgnoringCase(fStoredSets[static_cast<size_t>(i)].fName, newName)) {
            SetSetError(error, newName, "\" exists already.");
            return kFailure;
        }
    K2Vector<WideString> rules;
    P_GetRuleSetRulesList(oldName, rules);
    return P_UpdateRuleSet(index, newName, rules);
}

ErrorCode TBFormattingRuleSetMgr::ExportRuleSet(const WideString& set, const IDFile& folder)
{
    K2Vector<WideString> rules;
    // A storage's sets are not read here yet.
    if (!fSetName.IsEmpty()) return kFailure;
    P_GetRuleSetRulesList(set, rules);
    InterfacePtr<ITBFormattingRulesMgr> manager(this, IID_ITBFORMATTINGRULESMGR);
    if (rules.empty() || !manager) return kFailure;
    PMString title("0x53500kTBUIExportingFormattingRulesTextKey");
    title.Translate();
    title.Append("...");
    TaskProgressBar bar(title, static_cast<int32>(rules.size()));
    ErrorCode result = kFailure;
    for (size_t i = 0; i < rules.size(); ++i) {
        bar.SetPosition(static_cast<int32>(i));
        InterfacePtr<ITBRuleData> rule(manager->QueryRuleByName(PMString(rules[i]), nullptr, nullptr));
        if (rule) result = rule->Export(folder);
    }
    return result;
}

ErrorCode TBFormattingRuleSetMgr::RenameRuleSetInDocument(const WideString& oldName, const WideString& newName) const
{
    InterfacePtr<IStoryList> stories(this, IID_ISTORYLIST);
    if (!stories) return kFailure;
    for (int32 i = 0; i < stories->GetAllTextModelCount(); ++i) {
        InterfacePtr<ITBRuleSetFacade> facade(stories->GetNthTextModelUID(i), IID_ITBRULESETFACADE);
        if (!facade || facade->GetAppliedRuleSet() != oldName) continue;
        if (const ErrorCode result = facade->ProcessSetAppliedRuleSetCmd(newName); result != kSuccess) return result;
    }
    return kSuccess;
}

ErrorCode TBFormattingRuleSetMgr::UpdateRuleSet(const WideString& name, const K2Vector<WideString>& rules,
                                                PMString& error)
{
    const bool16 inDocument = fSetName.IsEmpty();
    const int32 index = inDocument ? P_GetRuleSetIndex(name) : -1;
    // An unknown set used to be added under the index -1: report it instead.
    if (!inDocument || index < 0) {
        SetSetError(error, name, inDocument ? "\": rule set not found." : kInStorageYet);
        return kFailure;
    }
    return P_UpdateRuleSet(index, name, rules);
}

bool16 TBFormattingRuleSetMgr::SetExists(const WideString& name) const
{
    if (fSetName.IsEmpty()) return P_GetRuleSetIndex(name) >= 0 ? kTrue : kFalse;
    return kFalse;
}

void TBFormattingRuleSetMgr::GetMatchedRuleList(const WideString& set, ITBProductGroupWrapper* wrapper,
                                                K2Vector<WideString>& rules)
{
    if (!SetExists(set) || !wrapper) return;
    InterfacePtr<ITBFormattingRulesMgr> manager(this, IID_ITBFORMATTINGRULESMGR);
    K2Vector<WideString> names;
    if (!manager || P_GetRuleSetRulesList(set, names) != kSuccess) return;
    const bool group = wrapper->GetType() == 1 || wrapper->GetType() == 2;
    std::vector<MatchedRule> kept;
    for (const WideString& name : names) {
        InterfacePtr<ITBRuleData> rule(manager->QueryRuleByName(PMString(name), nullptr, nullptr));
        if (!rule) continue;
        bool candidate = false;
        if (rule->GetType() == ITBRuleData::eDidizEdoruri)
            candidate = true;
        else if (group)
            candidate = rule->GetUsage() == ITBRuleData::eOncePerGroup &&
                        wrapper->GetGroupName() == PMString(rule->GetGroupUsageName());
        else
            candidate = rule->GetUsage() == ITBRuleData::eOncePerRecord;
        if (!candidate) continue;
        const MatchedRule matched{rule->FilterCriteriaMatchCount(wrapper), rule->IsDefaultRule(), name};
        if (matched.fMatchCount != 0 || matched.fIsDefault) kept.push_back(matched);
    }
    std::stable_sort(kept.begin(), kept.end(), [](const MatchedRule& a, const MatchedRule& b) {
        if (a.fMatchCount != b.fMatchCount) return a.fMatchCount > b.fMatchCount;
        return a.fIsDefault && !b.fIsDefault;
    });
    // The pagination module's allowed rules narrow this down when it is installed; it is not yet.
    for (const MatchedRule& matched : kept) rules.push_back(matched.fRuleName);
}

ITBRuleData* TBFormattingRuleSetMgr::QueryBestRule(const WideString& set, ITBProductGroupWrapper* wrapper)
{
    K2Vector<WideString> names;
    GetMatchedRuleList(set, wrapper, names);
    InterfacePtr<ITBFormattingRulesMgr> manager(this, IID_ITBFORMATTINGRULESMGR);
    if (names.empty() || !manager) return nullptr;
    return manager->QueryRuleByName(PMString(names[0]), nullptr, nullptr);
}

void TBFormattingRuleSetMgr::SetSetName(const PMString& name)
{
    if (fSetName == name) return;
    PreDirty();
    fSetName = name;
}

ErrorCode TBFormattingRuleSetMgr::ProcessSetRuleSetCmd(const PMString& storage)
{
    InterfacePtr<ICommand> command(
        CmdUtils::CreateCommand(kTBFormattingRulesSetStoreInDocumentCmdBoss, UIDList(::GetUIDRef(this))));
    InterfacePtr<IStringData> data(command, IID_ISTRINGDATA);
    if (!command || !data) return kFailure;
    data->Set(storage);
    const ErrorCode result = CmdUtils::ProcessCommand(command);
    if (result != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return result;
}

// A rule set of a storage is a folder there; a rule is its member while an entry file of the
// rule's name is in it. Entry files are plain markers, so moving one renames the membership.
bool16 TBFormattingRuleSetMgr::F_SyncOnRuleNameChange(const WideString& oldName, const WideString& newName,
                                                      PMString& error)
{
    if (oldName == newName) return kTrue;
    error = PMString();
    InterfacePtr<ITBFormattingRulesMgr> rules(this, IID_ITBFORMATTINGRULESMGR);
    const PMString storage = rules ? rules->GetRuleSetFolder(nullptr) : PMString();
    IDFile folder;
    std::error_code failed;
    if (storage.IsEmpty() || !FileUtils::PMStringToIDFile(storage, folder) || !fs::is_directory(folder.GetPath(), failed))
        return kTrue;
    for (const fs::directory_entry& set : fs::directory_iterator(folder.GetPath(), failed)) {
        if (!set.is_directory(failed)) continue;
        const fs::path from = set.path() / oldName.GetUTF8String();
        const fs::path to = set.path() / newName.GetUTF8String();
        if (!fs::is_regular_file(from, failed)) continue;
        fs::rename(from, to, failed);
        if (failed && error.IsEmpty()) {
            error = PMString("The rule set \"", PMString::kDontTranslateDuringCall);
            error.Append(PMString(set.path().filename().string().c_str()));
            error.Append("\" could not follow the new rule name.");
        }
    }
    return error.IsEmpty() ? kTrue : kFalse;
}

// Rule sets themselves are not kept by this build, but a stored document's sets are read and
// written back unchanged, so that saving it loses none.
void TBFormattingRuleSetMgr::ReadWrite(IPMStream* stream, ImplementationID)
{
    int32 version = 3;
    stream->XferInt32(version);
    int32 count = static_cast<int32>(fStoredSets.size());
    stream->XferInt32(count);
    if (stream->IsReading()) {
        fStoredSets.clear();
        for (int32 i = 0; i < count && stream->GetStreamState() == IPMStream::kStreamStateGood; ++i)
            fStoredSets.emplace_back();
    }
    for (StoredSet& set : fStoredSets) {
        set.fName.ReadWrite(stream);
        int32 rules = static_cast<int32>(set.fRules.size());
        stream->XferInt32(rules);
        if (!stream->IsReading()) {
            for (WideString& rule : set.fRules) rule.ReadWrite(stream);
            continue;
        }
        // One name at a time: a damaged count ends with the stream, not with one allocation.
        set.fRules.clear();
        for (int32 r = 0; r < rules && stream->GetStreamState() == IPMStream::kStreamStateGood; ++r) {
            set.fRules.emplace_back();
            set.fRules.back().ReadWrite(stream);
        }
    }
    if (version > 1) stream->XferBool(fPopulateOnDrop);
    if (version > 2) fSetName.ReadWrite(stream);
}

ErrorCode TBFormattingRuleSetMgr::ImportFormattingRules(const UIDRef&, bool16)
{
    // Copying rules between documents belongs to the rules model's import, which this build
    // does not have yet: say so rather than leave the chapter looking synchronised.
    CAlert::ErrorAlert(PMString("Importing formatting rules from another document is not available yet.",
                                PMString::kDontTranslateDuringCall));
    return kFailure;
}
