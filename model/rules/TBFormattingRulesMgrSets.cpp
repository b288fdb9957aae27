// Rule sets of a storage as folders of entry files, and the storages themselves: the folders
// of the workspace's rule folder.

#include "TBFormattingRulesMgr.h"
#include "TBRuleFolderText.h"

#include "ITBFileUtils.h"
#include "ITBFormattingRuleSetMgr.h"
#include "TBError.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/IPMStream.h"
#include "base/StreamUtil.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "user/CAlert.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

using TBRuleFolderText::Message;
using TBRuleFolderText::PathOf;
using TBRuleFolderText::TextOf;

namespace {

// The entry file's whole content: membership is the file's name, the bytes are never read.
constexpr char kEntryContent[] = "Formatting Rule";
constexpr int32 kEntryLength = 15;

InterfacePtr<ITBFormattingRuleSetMgr> RequireRuleSetMgr(const IPMUnknown* manager)
{
    InterfacePtr<ITBFormattingRuleSetMgr> sets(manager, IID_ITBFORMATTINGRULESETMGR);
    if (!sets) throw TBError(__FILE__, __LINE__);
    return sets;
}

bool16 IsSetFolder(const fs::path& path)
{
    std::error_code failed;
    return fs::is_directory(path, failed) ? kTrue : kFalse;
}

bool16 ListsEntry(const K2Vector<WideString>& members, const WideString& rule)
{
    return std::find(members.begin(), members.end(), rule) != members.end() ? kTrue : kFalse;
}

// What removing a storage takes with it, counted for the question.
struct FolderContent {
    int32 fRules = 0;
    int32 fSets = 0;
    int32 fOthers = 0;
};

// False when some entry below `folder` could not be deleted (a folder on the way that this
// process may not change): the removal is then refused before the first file goes rather
// than stopping half-way.
bool CanDeleteAll(const fs::path& folder, FolderContent* content)
{
    if (::access(folder.c_str(), W_OK | X_OK) != 0) return false;
    std::error_code failed;
    for (fs::directory_iterator it(folder, failed), end; !failed && it != end; it.increment(failed)) {
        const bool isFolder = fs::is_directory(it->symlink_status(failed));
        if (content) {
            if (isFolder)
                ++content->fSets;
            else if (it->path().extension() == ".rule")
                ++content->fRules;
            else
                ++content->fOthers;
        }
        if (isFolder && !CanDeleteAll(it->path(), nullptr)) return false;
    }
    return !failed;
}

PMString CountText(int32 value)
{
    PMString text(std::to_string(value).c_str(), PMString::kDontTranslateDuringCall);
    text.SetTranslatable(kFalse);
    return text;
}

}  // namespace

PMString TBFormattingRulesMgr::FormattingRuleFolderExistsError(const PMString& name) const
{
    return Message("0x53500kTBFormattingRuleFolderExistsKey", name);
}

PMString TBFormattingRulesMgr::FailedToAddRuleToRuleSetError(const WideString& ruleSet, const WideString& rule) const
{
    return Message("0x53500kTBFailedToAddRuleToRuleSetKey", PMString(rule), PMString(ruleSet));
}

PMString TBFormattingRulesMgr::FailedToRemoveRuleFromRuleSetError(const WideString& ruleSet,
                                                                  const WideString& rule) const
{
    return Message("0x53500kTBFailedToRemoveRuleFromRuleSetKey", PMString(rule), PMString(ruleSet));
}

PMString TBFormattingRulesMgr::FailedToCreateRuleSetFolderFileExists(const WideString& ruleSet) const
{
    return Message("0x53500kTBFailedToCreateRuleSetFileExistsKey", PMString(ruleSet));
}

PMString TBFormattingRulesMgr::FailedToCreateRuleSetFolder(const WideString& ruleSet) const
{
    return Message("0x53500kTBFailedToCreateRuleSetKey", PMString(ruleSet));
}

PMString TBFormattingRulesMgr::FailedToDeleteRuleSetFolderError(const PMString& name) const
{
    return Message("0x53500kTBFailedToDeleteRuleSetFolderKey", name);
}

void TBFormattingRulesMgr::F_GetRuleInSetPath(const WideString& ruleSet, const WideString& rule, PMString& path) const
{
    path = GetRuleSetFolder(nullptr);
    Utils<ITBFileUtils> files;
    if (!files) return;
    files->BuildPath(PMString(ruleSet), path);
    files->BuildPath(PMString(rule), path);
    path.SetTranslatable(kFalse);
}

ErrorCode TBFormattingRulesMgr::F_AddRuleInRuleSet(const WideString& ruleSet, const WideString& rule, PMString& error)
{
    for (const WideString* name : {&ruleSet, &rule})
        if (!F_NameIsVald(*name)) {
            error = FormattingRuleInvalidName(*name);
            return kFailure;
        }
    PMString path;
    F_GetRuleInSetPath(ruleSet, rule, path);
    const fs::path file = PathOf(path);
    if (file.empty()) return kFailure;
    InterfacePtr<IPMStream> stream(StreamUtil::CreateFileStreamWrite(file));
    if (!stream || stream->GetStreamState() != IPMStream::kStreamStateGood) return kFailure;
    char bytes[kEntryLength];
    std::memcpy(bytes, kEntryContent, kEntryLength);
    stream->XferBytes(bytes, kEntryLength);
    stream->Flush();
    stream->Close();
    return stream->GetStreamState() == IPMStream::kStreamStateFailure ? kFailure : kSuccess;
}

ErrorCode TBFormattingRulesMgr::F_AddRuleSet(const WideString& ruleSet, const K2Vector<WideString>& rules,
                                             PMString& error)
{
    try {
        F_StorageAccessible_THROW(nullptr);
        F_NameIsVald_THROW(ruleSet);
        // Every name is tested first: a set refused for one bad name gets none of the others.
        for (const WideString& rule : rules) F_NameIsVald_THROW(rule);
        const PMString storage = GetRuleSetFolder(nullptr);
        if (storage.IsEmpty()) throw TBError(kFailure, FormattingRuleStorageNotAccessibleError(nullptr), kTrue);
        const fs::path folder = PathOf(storage) / ruleSet.GetUTF8String();
        std::error_code failed;
        if (fs::exists(folder, failed) && !IsSetFolder(folder))
            throw TBError(kFailure, FailedToCreateRuleSetFolderFileExists(ruleSet), kTrue);
        Utils<ITBFileUtils> files;
        if (!files || !files->CreateFolderIfNeeded(TextOf(folder), kFalse))
            throw TBError(kFailure, FailedToCreateRuleSetFolder(ruleSet), kTrue);
        for (const WideString& rule : rules) {
            PMString ignored;
            if (F_AddRuleInRuleSet(ruleSet, rule, ignored) != kSuccess)
                throw TBError(kFailure, FailedToAddRuleToRuleSetError(ruleSet, rule), kTrue);
        }
        return kSuccess;
    } catch (const TBError& failure) {
        error = failure.GetErrorText();
    } catch (...) {
    }
    return kFailure;
}

ErrorCode TBFormattingRulesMgr::F_RemoveRuleInRuleSet(const WideString& ruleSet, const WideString& rule,
                                                      PMString& error)
{
    try {
        F_StorageAccessible_THROW(nullptr);
        F_NameIsVald_THROW(ruleSet);
        F_NameIsVald_THROW(rule);
        PMString path;
        F_GetRuleInSetPath(ruleSet, rule, path);
        Utils<ITBFileUtils> files;
        if (!files) throw TBError(__FILE__, __LINE__);
        if (files->DoesFileExist(path) && !files->DeleteFile(path))
            throw TBError(kFailure, FailedToRemoveRuleFromRuleSetError(ruleSet, rule), kTrue);
        return kSuccess;
    } catch (const TBError& failure) {
        error = failure.GetErrorText();
    } catch (...) {
    }
    return kFailure;
}

ErrorCode TBFormattingRulesMgr::F_RemoveRuleSets(const K2Vector<WideString>& ruleSets, PMString& error)
{
    try {
        F_StorageAccessible_THROW(nullptr);
        const fs::path storage = PathOf(GetRuleSetFolder(nullptr));
        // Every name is checked before the first folder goes: a refused list removes nothing.
        for (const WideString& name : ruleSets) {
            F_NameIsVald_THROW(name);
            const fs::path folder = storage / name.GetUTF8String();
            std::error_code failed;
            if (fs::exists(fs::symlink_status(folder, failed)) && !IsSetFolder(folder))
                throw TBError(kFailure, FailedToDeleteRuleSetFolderError(PMString(name)), kTrue);
        }
        Utils<ITBFileUtils> files;
        if (!files) throw TBError(__FILE__, __LINE__);
        for (const WideString& name : ruleSets) {
            const fs::path folder = storage / name.GetUTF8String();
            if (!IsSetFolder(folder)) continue;
            if (!files->DeleteFolder(TextOf(folder)))
                throw TBError(kFailure, FailedToDeleteRuleSetFolderError(PMString(name)), kTrue);
        }
        return kSuccess;
    } catch (const TBError& failure) {
        error = failure.GetErrorText();
    } catch (...) {
    }
    return kFailure;
}

ErrorCode TBFormattingRulesMgr::F_CopyRuleSet(const WideString& source, const WideString& target, PMString& error)
{
    try {
        F_StorageAccessible_THROW(nullptr);
        F_NameIsVald_THROW(target);
        F_NameIsVald_THROW(source);
        InterfacePtr<ITBFormattingRuleSetMgr> sets = RequireRuleSetMgr(this);
        const fs::path storage = PathOf(GetRuleSetFolder(nullptr));
        const fs::path from = storage / source.GetUTF8String();
        const fs::path to = storage / target.GetUTF8String();
        if (!IsSetFolder(from))
            throw TBError(kFailure, Message("0x53500kTBRuleSetNotFoundKey", PMString(source)), kTrue);
        // Onto the source's own folder (its name, or another name of the same folder) there is
        // nothing to copy; clearing the target first would take the source's members too.
        std::error_code failed;
        if (source == target || (IsSetFolder(to) && fs::equivalent(from, to, failed))) return kSuccess;
        const PMString store = sets->GetSetName();
        K2Vector<WideString> members;
        sets->GetRules(source, members, store.IsEmpty() ? nullptr : &store);
        // The source's members go in before the target's others go out, so that a failing
        // step leaves the target with all it had.
        if (const ErrorCode added = F_AddRuleSet(target, members, error); added != kSuccess) return added;
        K2Vector<WideString> held;
        sets->GetRules(target, held, store.IsEmpty() ? nullptr : &store);
        for (const WideString& rule : held)
            if (!ListsEntry(members, rule) && F_RemoveRuleInRuleSet(target, rule, error) != kSuccess) return kFailure;
        return kSuccess;
    } catch (const TBError& failure) {
        error = failure.GetErrorText();
        return failure.GetErrorCode();
    } catch (...) {
    }
    return kFailure;
}

ErrorCode TBFormattingRulesMgr::F_DeleteRules(const K2Vector<WideString>& rules, PMString& error)
{
    try {
        F_StorageAccessible_THROW(nullptr);
        InterfacePtr<ITBFormattingRuleSetMgr> sets = RequireRuleSetMgr(this);
        K2Vector<WideString> ruleSets;
        sets->GetRuleSets(ruleSets, nullptr);
        for (const WideString& rule : rules) F_NameIsVald_THROW(rule);
        for (const WideString& rule : rules) {
            for (const WideString& set : ruleSets) {
                if (F_RemoveRuleInRuleSet(set, rule, error) == kSuccess) continue;
                NotifyRulesHaveChanged();
                return kFailure;
            }
            if (!F_DeleteRule(rule)) {
                NotifyRulesHaveChanged();
                throw TBError(kFailure, FailedToDeleteRuleFileError(rule), kTrue);
            }
        }
        NotifyRulesHaveChanged();
        return kSuccess;
    } catch (const TBError& failure) {
        error = failure.GetErrorText();
    } catch (...) {
    }
    return kFailure;
}

bool16 TBFormattingRulesMgr::F_CanCreateSet(const PMString& storage, PMString& error)
{
    try {
        IDFile ruleFolder;
        if (!GetFormattingRuleFolder(ruleFolder))
            throw TBError(kFailure, FormattingRuleStorageNotAccessibleError(&storage), kTrue);
        F_NameIsVald_THROW(WideString(storage));
        std::error_code failed;
        if (fs::exists(fs::symlink_status(ruleFolder.GetPath() / storage.GetUTF8String(), failed)))
            throw TBError(kFailure, FormattingRuleFolderExistsError(storage), kTrue);
        return kTrue;
    } catch (const TBError& failure) {
        error = failure.GetErrorText();
    } catch (...) {
    }
    return kFalse;
}

bool16 TBFormattingRulesMgr::F_CreateStorage(const PMString& storage, PMString& error)
{
    try {
        IDFile ruleFolder;
        if (!GetFormattingRuleFolder(ruleFolder))
            throw TBError(kFailure, FormattingRuleStorageNotAccessibleError(&storage), kTrue);
        RequireRuleSetMgr(this);
        F_NameIsVald_THROW(WideString(storage));
        const fs::path folder = ruleFolder.GetPath() / storage.GetUTF8String();
        Utils<ITBFileUtils> files;
        if (files) files->CreateFolderIfNeeded(TextOf(folder), kFalse);
        if (!IsSetFolder(folder)) throw TBError(kFailure, FormattingRuleStorageNotAccessibleError(&storage), kTrue);
        return kTrue;
    } catch (const TBError& failure) {
        error = failure.GetErrorText();
    } catch (...) {
    }
    return kFalse;
}

void TBFormattingRulesMgr::F_GetAvailableSetList(K2Vector<PMString>& storages)
{
    IDFile ruleFolder;
    Utils<ITBFileUtils> files;
    if (!files || !GetFormattingRuleFolder(ruleFolder)) return;
    files->GetFolderList(ruleFolder, storages, kTrue);
    std::stable_sort(storages.begin(), storages.end(),
                     [](const PMString& a, const PMString& b) { return a.Compare(kFalse, b) < 0; });
}

bool16 TBFormattingRulesMgr::F_RemoveStorage(const PMString& storage, PMString& error)
{
    try {
        InterfacePtr<ITBFormattingRuleSetMgr> sets = RequireRuleSetMgr(this);
        F_StorageAccessible_THROW(nullptr);
        IDFile ruleFolder;
        if (!GetFormattingRuleFolder(ruleFolder))
            throw TBError(kFailure, FormattingRuleStorageNotAccessibleError(&storage), kTrue);
        F_NameIsVald_THROW(WideString(storage));
        const fs::path folder = ruleFolder.GetPath() / storage.GetUTF8String();
        std::error_code failed;
        FolderContent content;
        // A link is no storage of its own: deleting through it would empty the folder it
        // points to.
        if (!fs::is_directory(fs::symlink_status(folder, failed)) ||
            ::access(ruleFolder.GetPath().c_str(), W_OK | X_OK) != 0 || !CanDeleteAll(folder, &content))
            throw TBError(kFailure, FailedToDeleteRuleSetFolderError(storage), kTrue);

        PMString question("0x53500kTBConfirmRemoveRuleStorageKey");
        question.Translate();
        std::u16string units = question.Units();
        const PMString values[] = {TextOf(folder), CountText(content.fRules), CountText(content.fSets),
                                   CountText(content.fOthers)};
        for (const PMString& value : values) {
            const std::u16string mark{u'~', static_cast<char16_t>(u'1' + (&value - values))};
            if (const size_t at = units.find(mark); at != std::u16string::npos) units.replace(at, 2, value.Units());
        }
        PMString shown{WideString(std::u16string_view(units))};
        shown.SetTranslatable(kFalse);
        // "No" is the default: an alert nobody answers removes nothing.
        if (CAlert::ModalAlert(shown, PMString("Yes"), PMString("No"), PMString(), 2, CAlert::kWarningIcon) != 1) {
            error.clear();
            return kFalse;
        }

        Utils<ITBFileUtils> files;
        if (!files || !files->DeleteFolder(IDFile(folder)))
            throw TBError(kFailure, FailedToDeleteRuleSetFolderError(storage), kTrue);
        if (storage == sets->GetSetName()) {
            // The rules read from it are gone with it.
            fRuleCache.clear();
            sets->ProcessSetRuleSetCmd(PMString());
        } else {
            sets->ProcessSetRuleSetCmd(sets->GetSetName());
        }
        return kTrue;
    } catch (const TBError& failure) {
        error = failure.GetErrorText();
    } catch (...) {
    }
    return kFalse;
}
