// Importing another open document's or a storage's rules and rule sets into the store in use. Nothing
// the user has is overwritten or removed before the user has seen, by name, what goes; in the
// document the whole import is one undo step, and a failure part way leaves what was there,
// in a storage too, whose files the import puts back itself.

#include "TBFormattingRuleSetMgr.h"
#include "TBRuleFolderText.h"
#include "TBRuleStorageSnapshot.h"

#include "ITBFormattingRulesMgr.h"
#include "ITBRuleData.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBError.h"
#include "TBStringUtils.h"
#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "user/CAlert.h"

#include <filesystem>
#include <optional>

namespace {

using TBRuleFolderText::Message;
using TBRuleFolderText::PathOf;
using TBRuleFolderText::TextOf;

// The storage in use while an import writes to it: the rule files and rule-set folders the
// import may write are copied aside first and put back unless the import stands, as the
// undo of the import's sequence cannot reach files.
class StorageImport {
public:
    explicit StorageImport(ITBFormattingRulesMgr* rules) : fRules(rules) {}
    ~StorageImport()
    {
        if (!fFiles || fCommitted) return;
        const bool whole = fFiles->Restore();
        // The cache would still hand out what the import wrote.
        fRules->F_RefreshRulesAndRuleSets();
        if (!whole)
            CAlert::ErrorAlert(Message("0x53500kTBRuleStorageImportNotRestoredKey", fRules->GetRuleSetFolder(nullptr),
                                       TextOf(fFiles->Copies())));
    }
    StorageImport(const StorageImport&) = delete;
    StorageImport& operator=(const StorageImport&) = delete;

    // False with the reason in `error` when the storage cannot be reached or a copy cannot be
    // made; nothing is written then.
    bool Keep(const K2Vector<WideString>& rules, const K2Vector<WideString>& setFolders, PMString& error)
    {
        const PMString folder = fRules->GetRuleSetFolder(nullptr);
        const std::filesystem::path storage = folder.IsEmpty() ? std::filesystem::path() : PathOf(folder);
        std::error_code failed;
        if (storage.empty() || !std::filesystem::is_directory(storage, failed)) {
            error = Message("0x53500kTBFormattingRuleFolderNotFoundKey", folder);
            return false;
        }
        fFiles.emplace(storage);
        bool kept = true;
        for (const WideString& rule : rules) kept = kept && fFiles->Keep(rule.GetUTF8String() + ".rule");
        for (const WideString& set : setFolders) kept = kept && fFiles->Keep(set.GetUTF8String());
        if (!kept) error = Message("0x53500kTBRuleStorageImportNotKeptKey", folder);
        return kept;
    }
    void Commit()
    {
        fCommitted = true;
        if (fFiles) fFiles->Commit();
    }

private:
    ITBFormattingRulesMgr* fRules;
    std::optional<TBRuleStorageSnapshot> fFiles;
    bool fCommitted = false;
};

void Join(PMString& text, const char* label, const K2Vector<WideString>& names)
{
    if (names.empty()) return;
    if (!text.IsEmpty()) text.Append("\r");
    text.Append(PMString(label, PMString::kDontTranslateDuringCall));
    for (size_t i = 0; i < names.size(); ++i) {
        if (i) text.Append(", ");
        text.Append(PMString(names[i]));
    }
}

// The key's text with "~1" the listed rules and rule sets; true for the first button.
bool16 Confirmed(const char* key, const K2Vector<WideString>& rules, const K2Vector<WideString>& sets)
{
    PMString names;
    Join(names, "Rules: ", rules);
    Join(names, "Rule sets: ", sets);
    PMString message(key);
    message.Translate();
    TBStringUtils::Replace(message, PMString("~1", PMString::kDontTranslateDuringCall), names);
    message.SetTranslatable(kFalse);
    return CAlert::ModalAlert(message, PMString("Yes"), PMString("No"), PMString(), 1, CAlert::kQuestionIcon) == 1
               ? kTrue
               : kFalse;
}

K2Vector<WideString> Joined(const K2Vector<WideString>& a, const K2Vector<WideString>& b)
{
    K2Vector<WideString> all(a);
    all.insert(all.end(), b.begin(), b.end());
    return all;
}

// The names of `names` that another of them matches but for letter case, each once.
K2Vector<WideString> CaseClashes(const K2Vector<WideString>& names)
{
    K2Vector<WideString> clashing;
    for (size_t i = 0; i < names.size(); ++i)
        for (size_t j = 0; j < names.size(); ++j)
            if (i != j && TBStringUtils::IsEqual(names[i], names[j], kFalse, kFalse)) {
                clashing.push_back(names[i]);
                break;
            }
    return clashing;
}

ErrorCode Alerted(ErrorCode result, const PMString& error)
{
    if (result != kSuccess && !error.IsEmpty()) CAlert::ErrorAlert(error);
    return result;
}

}  // namespace

ErrorCode TBFormattingRuleSetMgr::ImportFormattingRules(const UIDRef& document, bool16 replaceAll)
{
    InterfacePtr<ITBFormattingRulesMgr> rules(this, IID_ITBFORMATTINGRULESMGR);
    InterfacePtr<ITBFormattingRulesMgr> sourceRules(document, IID_ITBFORMATTINGRULESMGR);
    InterfacePtr<ITBFormattingRuleSetMgr> sourceSets(document, IID_ITBFORMATTINGRULESETMGR);
    // From itself, a full replacement would remove what it is about to copy.
    if (!rules || !sourceRules || !sourceSets || document.GetDataBase() == ::GetDataBase(this)) return kFailure;

    K2Vector<WideString> names, sets;
    sourceRules->P_GetRulesList(names);
    for (int32 i = 0; i < sourceSets->P_GetRuleSetCount(); ++i) sets.push_back(sourceSets->P_GetNthRuleSetName(i));

    // Everything that goes is named before anything changes.
    K2Vector<WideString> goingRules, goingSets;
    bool16 overwrite = kFalse;
    if (replaceAll) {
        rules->GetRulesList(goingRules, nullptr);
        GetRuleSets(goingSets, nullptr);
        if ((!goingRules.empty() || !goingSets.empty()) &&
            !Confirmed("0x53500kTBFormattingRulesReplaceAllRulesAndSetsKey", goingRules, goingSets))
            return kCancel;
    } else {
        K2Vector<WideString> clashingRules, clashingSets;
        for (const WideString& name : names) {
            InterfacePtr<ITBRuleData> existing(rules->QueryRuleByName(PMString(name), nullptr, nullptr));
            if (existing) clashingRules.push_back(name);
        }
        for (const WideString& set : sets)
            if (SetExists(set)) clashingSets.push_back(set);
        if (!clashingRules.empty() || !clashingSets.empty())
            overwrite = Confirmed("0x53500kTBFormattingRulesOverwriteRulesAndSetsKey", clashingRules, clashingSets);
    }

    StorageImport files(rules);
    if (!fSetName.IsEmpty()) {
        PMString error;
        if (!files.Keep(Joined(names, goingRules), StorageFolders(Joined(sets, goingSets)), error))
            return Alerted(kFailure, error);
    }
    TBAbortableCmdSequenceContext sequence(kFailure);
    sequence.SetName(PMString("0x53500kTBImportFormattingRulesKey"));
    PMString error;
    if (replaceAll) {
        if (!goingRules.empty())
            if (const ErrorCode result = rules->DeleteRules(goingRules, error); result != kSuccess)
                return Alerted(result, error);
        if (!goingSets.empty())
            if (const ErrorCode result = RemoveRuleSets(goingSets, error); result != kSuccess)
                return Alerted(result, error);
    }
    for (const WideString& name : names) {
        // A rule the document lists but cannot give, or one the store cannot take (a name a
        // storage refuses), fails the import: the user is told which, and nothing stays half
        // brought in.
        InterfacePtr<ITBRuleData> source(sourceRules->P_QueryRuleByName(name));
        if (!source) return Alerted(kFailure, rules->FormattingRuleNotFoundError(name));
        InterfacePtr<ITBRuleData> target(rules->QueryRuleByName(PMString(source->GetName()), nullptr, nullptr));
        if (target && !overwrite) continue;
        if (!target) target = InterfacePtr<ITBRuleData>(rules->QueryNewRule(name, error));
        if (!target) return Alerted(kFailure, error.IsEmpty() ? TBError(__FILE__, __LINE__).GetErrorText() : error);
        if (const ErrorCode result = rules->UpdateRuleData(target, source, error); result != kSuccess)
            return Alerted(result, error);
    }
    for (const WideString& set : sets) {
        K2Vector<WideString> members;
        sourceSets->P_GetRuleSetRulesList(set, members);
        const bool16 exists = SetExists(set);
        if (exists && !overwrite) continue;
        PMString message;
        const ErrorCode result = exists ? UpdateRuleSet(set, members, message) : AddRuleSet(set, members, message);
        if (result != kSuccess) return Alerted(result, message);
    }
    sequence.SetState(kSuccess);
    files.Commit();
    return kSuccess;
}

ErrorCode TBFormattingRuleSetMgr::ImportFormattingRuleSet(const PMString& storage, PMString& error)
{
    InterfacePtr<ITBFormattingRulesMgr> rules(this, IID_ITBFORMATTINGRULESMGR);
    if (!rules) return kFailure;
    // The store in use itself has nothing to bring in.
    if (!fSetName.IsEmpty() && TBStringUtils::IsEqual(WideString(fSetName), WideString(storage), kFalse, kFalse))
        return kSuccess;

    K2Vector<WideString> names, sets;
    rules->GetRulesList(names, &storage);
    if (const ErrorCode listed = GetRuleSets(sets, &storage); listed != kSuccess) {
        error = PMString("The rule storage \"", PMString::kDontTranslateDuringCall);
        error.Append(storage);
        error.Append("\" cannot be read.");
        error.SetTranslatable(kFalse);
        return listed;
    }
    // A storage on a volume that tells letter case apart may hold names that differ in case
    // only: two rules or sets there, one here (rule names are one in the document, set names
    // in every store). The import would bring one and pass over the other, so it brings none.
    PMString clashing;
    Join(clashing, "Rules: ", fSetName.IsEmpty() ? CaseClashes(names) : K2Vector<WideString>());
    Join(clashing, "Rule sets: ", CaseClashes(sets));
    if (!clashing.IsEmpty()) {
        error = Message("0x53500kTBRuleStorageImportCaseClashKey", storage, clashing);
        return kFailure;
    }
    K2Vector<WideString> clashingRules, clashingSets;
    for (const WideString& name : names) {
        InterfacePtr<ITBRuleData> existing(rules->QueryRuleByName(PMString(name), nullptr, nullptr));
        if (existing) clashingRules.push_back(name);
    }
    for (const WideString& set : sets)
        if (SetExists(set)) clashingSets.push_back(set);
    const bool16 overwrite = !clashingRules.empty() || !clashingSets.empty()
                                 ? Confirmed("0x53500kTBFormattingRulesOverwriteRulesAndSetsKey", clashingRules, clashingSets)
                                 : kFalse;

    StorageImport files(rules);
    if (!fSetName.IsEmpty() && !files.Keep(names, StorageFolders(sets), error)) return kFailure;
    TBAbortableCmdSequenceContext sequence(kFailure);
    sequence.SetName(PMString("0x53500kTBImportFormattingRulesKey"));
    for (const WideString& name : names) {
        // A rule the storage lists but cannot give is a failure, never a quiet partial import.
        InterfacePtr<ITBRuleData> source(rules->QueryRuleByName(PMString(name), &error, &storage));
        if (!source) return kFailure;
        InterfacePtr<ITBRuleData> target(rules->QueryRuleByName(PMString(source->GetName()), nullptr, nullptr));
        if (target && !overwrite) continue;
        if (!target) target = InterfacePtr<ITBRuleData>(rules->QueryNewRule(name, error));
        if (!target) return kFailure;
        if (const ErrorCode result = rules->UpdateRuleData(target, source, error); result != kSuccess) return result;
    }
    for (const WideString& set : sets) {
        K2Vector<WideString> members;
        GetRules(set, members, &storage);
        const bool16 exists = SetExists(set);
        if (exists && !overwrite) continue;
        PMString message;
        const ErrorCode result = exists ? UpdateRuleSet(set, members, message) : AddRuleSet(set, members, message);
        if (result != kSuccess) return Alerted(result, message);
    }
    sequence.SetState(kSuccess);
    files.Commit();
    return kSuccess;
}

K2Vector<WideString> TBFormattingRuleSetMgr::StorageFolders(const K2Vector<WideString>& sets) const
{
    // A set is written to the folder that holds it already (its letter case may differ), or
    // to a new one of its own name.
    K2Vector<WideString> folders;
    for (const WideString& set : sets) {
        folders.push_back(set);
        folders.push_back(F_FolderNameOf(set, nullptr));
    }
    return folders;
}
