// The rule sets of a storage: a folder per set in the storage, an entry file per member rule.
// The folders change at once (no undo) and are announced on the document's subject.

#include "TBFormattingRuleSetMgr.h"
#include "TBFormattingRulesMgr.h"
#include "TBRuleFolderText.h"

#include "ITBFileUtils.h"
#include "ITBFormattingRulesMgr.h"
#include "TBID.h"
#include "TBStringUtils.h"

#include "base/IDFile.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISubject.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

using TBRuleFolderText::Message;
using TBRuleFolderText::PathOf;

namespace {

bool16 SameSetName(const WideString& a, const WideString& b)
{
    return TBStringUtils::IsEqual(a, b, kFalse, kFalse);
}

}  // namespace

ErrorCode TBFormattingRuleSetMgr::AddRuleSet(const WideString& name, const K2Vector<WideString>& rules, PMString& error)
{
    if (fSetName.IsEmpty()) return P_UpdateRuleSet(-1, name, rules);
    InterfacePtr<ITBFormattingRulesMgr> manager(this, IID_ITBFORMATTINGRULESMGR);
    if (!manager) return kFailure;
    const ErrorCode result = manager->F_AddRuleSet(F_FolderNameOf(name, nullptr), rules, error);
    DoNotifySetAdded();
    return result;
}

ErrorCode TBFormattingRuleSetMgr::GetRuleSets(K2Vector<WideString>& names, const PMString* storage)
{
    if (storage ? storage->IsEmpty() : fSetName.IsEmpty()) {
        for (int32 i = 0; i < P_GetRuleSetCount(); ++i) names.push_back(P_GetNthRuleSetName(i));
        return kSuccess;
    }
    return F_GetRuleSets(names, storage);
}

ErrorCode TBFormattingRuleSetMgr::GetRules(const WideString& set, K2Vector<WideString>& rules, const PMString* storage)
{
    if (storage ? storage->IsEmpty() : fSetName.IsEmpty()) return P_GetRuleSetRulesList(set, rules);
    return F_GetRuleSetRules(set, rules, storage);
}

ErrorCode TBFormattingRuleSetMgr::F_GetRuleSets(K2Vector<WideString>& names, const PMString* storage) const
{
    InterfacePtr<ITBFormattingRulesMgr> manager(this, IID_ITBFORMATTINGRULESMGR);
    Utils<ITBFileUtils> files;
    const PMString folder = manager ? manager->GetRuleSetFolder(storage) : PMString();
    K2Vector<PMString> found;
    if (!files || folder.IsEmpty() || !files->GetFolderList(IDFile(PathOf(folder)), found, kTrue)) return kFailure;
    std::stable_sort(found.begin(), found.end(),
                     [](const PMString& a, const PMString& b) { return a.Compare(kFalse, b) < 0; });
    for (const PMString& name : found) names.push_back(WideString(name));
    return kSuccess;
}

ErrorCode TBFormattingRuleSetMgr::F_GetRuleSetRules(const WideString& set, K2Vector<WideString>& rules,
                                                    const PMString* storage) const
{
    rules.clear();
    InterfacePtr<ITBFormattingRulesMgr> manager(this, IID_ITBFORMATTINGRULESMGR);
    Utils<ITBFileUtils> files;
    const PMString folder = manager ? manager->GetRuleSetFolder(storage) : PMString();
    if (!files || folder.IsEmpty()) return kFailure;
    // A name that is no set name would list another folder than one of the storage's sets.
    if (!TBFormattingRulesMgr::F_NameIsVald(set)) return kSuccess;
    const WideString own = F_FolderNameOf(set, storage);
    K2Vector<PMString> found;
    files->GetFileList(IDFile(PathOf(folder) / own.GetUTF8String()), found, kFalse);
    for (const PMString& name : found) rules.push_back(WideString(name));
    return kSuccess;
}

bool16 TBFormattingRuleSetMgr::F_SetExists(const WideString& name) const
{
    K2Vector<WideString> names;
    if (F_GetRuleSets(names, nullptr) != kSuccess) return kFalse;
    return std::any_of(names.begin(), names.end(), [&](const WideString& held) { return SameSetName(held, name); })
               ? kTrue
               : kFalse;
}

bool16 TBFormattingRuleSetMgr::F_StorageListed() const
{
    K2Vector<WideString> names;
    return F_GetRuleSets(names, nullptr) == kSuccess ? kTrue : kFalse;
}

WideString TBFormattingRuleSetMgr::F_FolderNameOf(const WideString& name, const PMString* storage) const
{
    K2Vector<WideString> names;
    F_GetRuleSets(names, storage);
    if (std::find(names.begin(), names.end(), name) != names.end()) return name;
    for (const WideString& held : names)
        if (SameSetName(held, name)) return held;
    return name;
}

ErrorCode TBFormattingRuleSetMgr::F_UpdateRuleSet(const WideString& name, const K2Vector<WideString>& rules,
                                                  PMString& error)
{
    InterfacePtr<ITBFormattingRulesMgr> manager(this, IID_ITBFORMATTINGRULESMGR);
    if (!manager) return kFailure;
    // A set the storage does not hold is not made here: that would hide a mistyped name. A
    // storage that cannot be listed is reported by the folder operation.
    if (F_StorageListed() && !F_SetExists(name)) {
        error = Message("0x53500kTBRuleSetNotFoundKey", PMString(name));
        return kFailure;
    }
    const WideString own = F_FolderNameOf(name, nullptr);
    // The new members are written before the old ones go, so that a failing write leaves
    // every member the set had; the folder's listing orders them in any case.
    ErrorCode result = manager->F_AddRuleSet(own, rules, error);
    if (result == kSuccess) {
        K2Vector<WideString> held;
        F_GetRuleSetRules(own, held, nullptr);
        for (const WideString& rule : held) {
            if (std::find(rules.begin(), rules.end(), rule) != rules.end()) continue;
            result = manager->F_RemoveRuleInRuleSet(own, rule, error);
            if (result != kSuccess) break;
        }
    }
    DoNotifySetAdded();
    return result;
}

ErrorCode TBFormattingRuleSetMgr::F_RemoveRuleSets(const K2Vector<WideString>& names, PMString& error)
{
    InterfacePtr<ITBFormattingRulesMgr> manager(this, IID_ITBFORMATTINGRULESMGR);
    if (!manager) return kFailure;
    // Every name must be a set before the first folder goes, as in the document.
    K2Vector<WideString> folders;
    const bool16 listed = F_StorageListed();
    for (const WideString& name : names) {
        if (listed && !F_SetExists(name)) {
            error = Message("0x53500kTBRuleSetNotFoundKey", PMString(name));
            return kFailure;
        }
        folders.push_back(F_FolderNameOf(name, nullptr));
    }
    const ErrorCode result = manager->F_RemoveRuleSets(folders, error);
    DoNotifySetDeleted();
    return result;
}

ErrorCode TBFormattingRuleSetMgr::F_CopyRuleSet(const WideString& from, const WideString& to, PMString& error)
{
    InterfacePtr<ITBFormattingRulesMgr> manager(this, IID_ITBFORMATTINGRULESMGR);
    if (!manager) return kFailure;
    // A target differing from a set only in letter case is that set, as in the document.
    const ErrorCode result = manager->F_CopyRuleSet(F_FolderNameOf(from, nullptr), F_FolderNameOf(to, nullptr), error);
    DoNotifySetAdded();
    return result;
}

ErrorCode TBFormattingRuleSetMgr::F_RenameRuleSet(const WideString& oldName, const WideString& newName, PMString& error)
{
    InterfacePtr<ITBFormattingRulesMgr> manager(this, IID_ITBFORMATTINGRULESMGR);
    if (!manager) return kFailure;
    if (!F_StorageListed()) {
        error = Message("0x53500kTBFormattingRuleFolderNotFoundKey", manager->GetRuleSetFolder(nullptr));
        return kFailure;
    }
    const WideString own = F_FolderNameOf(oldName, nullptr);
    if (!F_SetExists(oldName)) {
        error = Message("0x53500kTBRuleSetNotFoundKey", PMString(oldName));
        return kFailure;
    }
    if (own == newName) return kSuccess;
    ErrorCode result = kSuccess;
    if (SameSetName(own, newName)) {
        // Only the letter case changes: copying onto the set's own folder would copy nothing
        // and then remove it, so the folder itself takes the new name.
        const fs::path storage = PathOf(manager->GetRuleSetFolder(nullptr));
        std::error_code failed;
        if (storage.empty()) return kFailure;
        if (!TBFormattingRulesMgr::F_NameIsVald(newName)) {
            error = Message("0x53500kTBFormattingRuleNameInvalidKey", PMString(newName));
            return kFailure;
        }
        const fs::path from = storage / own.GetUTF8String();
        const fs::path to = storage / newName.GetUTF8String();
        // Where the volume tells the two names apart, a folder of the new name is another set.
        if (fs::exists(fs::symlink_status(to, failed)) && !fs::equivalent(from, to, failed)) {
            error = Message("0x53500kTBRuleSetExistsKey", PMString(newName));
            return kFailure;
        }
        fs::rename(from, to, failed);
        if (failed) {
            error = Message("0x53500kTBFailedToCreateRuleSetKey", PMString(newName));
            return kFailure;
        }
    } else {
        // The copy would put the renamed set's members into another set, whose own would go.
        if (F_SetExists(newName)) {
            error = Message("0x53500kTBRuleSetExistsKey", PMString(newName));
            return kFailure;
        }
        result = manager->F_CopyRuleSet(own, newName, error);
        if (result != kSuccess) return result;
        K2Vector<WideString> old;
        old.push_back(own);
        result = manager->F_RemoveRuleSets(old, error);
    }
    DoNotifySetAdded();
    // The stories that use the set keep using it under its new name.
    RenameRuleSetInDocument(own, newName);
    return result;
}

// Renames the rule's entry in every set of the document's storage; the outcome of each step
// is told, the first failure's text kept.
bool16 TBFormattingRuleSetMgr::F_SyncOnRuleNameChange(const WideString& oldName, const WideString& newName,
                                                      PMString& error)
{
    if (oldName == newName) return kTrue;
    error = PMString();
    InterfacePtr<ITBFormattingRulesMgr> manager(this, IID_ITBFORMATTINGRULESMGR);
    if (!manager) return kFalse;
    K2Vector<WideString> sets;
    if (F_GetRuleSets(sets, nullptr) != kSuccess) return kTrue;
    for (const WideString& set : sets) {
        K2Vector<WideString> rules;
        if (F_GetRuleSetRules(set, rules, nullptr) != kSuccess) continue;
        for (const WideString& rule : rules) {
            if (rule != oldName) continue;
            PMString message;
            if (manager->F_RemoveRuleInRuleSet(set, rule, message) != kSuccess && error.IsEmpty()) error = message;
            message.clear();
            if (manager->F_AddRuleInRuleSet(set, newName, message) != kSuccess && error.IsEmpty()) error = message;
        }
    }
    return error.IsEmpty() ? kTrue : kFalse;
}

void TBFormattingRuleSetMgr::DoNotifySetAdded() const
{
    InterfacePtr<ISubject> subject(this, IID_ISUBJECT);
    if (subject)
        subject->Change(kTBRuleSetAddedMsg, IID_ITBFORMATTINGRULESETMGR, const_cast<TBFormattingRuleSetMgr*>(this));
}

void TBFormattingRuleSetMgr::DoNotifySetDeleted() const
{
    InterfacePtr<ISubject> subject(this, IID_ISUBJECT);
    if (subject)
        subject->Change(kTBRuleSetsDeletedMsg, IID_ITBFORMATTINGRULESETMGR, const_cast<TBFormattingRuleSetMgr*>(this));
}
