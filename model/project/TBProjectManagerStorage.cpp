// A project's storage: its folder in the workspace with the fixed sub-folders, and the
// tasting that tells whether a folder holds a data source and of which provider.

#include "TBProject.h"
#include "TBProjectManager.h"
#include "TBStagedFolderSwap.h"
#include "TBUntranslatable.h"

#include "ITBDebugUtils.h"
#include "ITBFileUtils.h"
#include "ITBPreferences.h"
#include "ITBXMLAttribute.h"
#include "ITBXMLNode.h"
#include "ITBXMLParser.h"
#include "TBError.h"
#include "TBID.h"
#include "TBStringUtils.h"
#include "base/CoreFileUtils.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/WideString.h"
#include "database/IDataBase.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "user/CAlert.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// An empty home is told apart before the path is used. The error-code form of is_directory does
// not throw, so an unreachable folder ends in the same TBError as a missing one, and callers need
// only catch that type.
void ThrowIfWorkspaceFolderMissing()
{
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    const PMString home = preferences ? preferences->GetProjectHome() : PMString();
    IDFile root;
    if (!home.IsEmpty()) FileUtils::PMStringToIDFile(home, root);
    std::error_code error;
    if (home.IsEmpty() || !fs::is_directory(root.GetPath(), error)) throw TBError(kTBWorkspaceFolderNotFoundErr, home);
}

bool16 WorkspaceIsMultiUser()
{
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    return preferences && preferences->GetIsMultiUserWorkspace() ? kTrue : kFalse;
}

// Case does not matter: "yes" becomes "YES" and is true. Any other text, the empty one included,
// is false.
bool IsTrue(const PMString& value)
{
    PMString upper(value);
    upper.ToUpper();
    return upper == PMString("TRUE") || upper == PMString("YES") || upper == PMString("Y") || upper == PMString("1");
}

// Reads a host string as the older files stored it at `at`: a 32-bit count of UTF-16 units,
// then the units, all big-endian or all little-endian. False when the bytes run out first.
bool ReadOldString(const unsigned char* bytes, size_t length, size_t at, bool bigEndian, PMString& text)
{
    // Puts the bytes together from the most significant one down. With a width of 2, the bytes 00
    // 41 read big-endian and 41 00 read little-endian both give 0x0041.
    const auto unit = [&](size_t i, size_t width) {
        uint32 value = 0;
        for (size_t b = 0; b < width; ++b) {
            const uint32 byte = bytes[i + (bigEndian ? b : width - 1 - b)];
            value = value << 8 | byte;
        }
        return value;
    };
    if (length < at + 4) return false;
    const uint32 count = unit(at, 4);
    // Dividing the bytes left avoids the overflow that doubling a huge count could cause, and the
    // check before it keeps the subtraction from going below zero. With 14 bytes and the string at
    // 4, 6 bytes follow the count, so a count of 3 fits and 4 is refused.
    if (count > (length - at - 4) / 2) return false;
    std::u16string units;
    units.reserve(count);
    for (uint32 i = 0; i < count; ++i) units.push_back(static_cast<char16_t>(unit(at + 4 + 2 * i, 2)));
    text = PMString(WideString(units));
    text.SetTranslatable(kFalse);
    return true;
}

// The provider's name in a project file of the older generation. The files the conversion
// reads carry a byte-order marker (a 32-bit 1) after "PIF3" and keep the name as the first
// string of the project block behind it, in the marker's order; a file without the marker
// holds the name, big-endian, straight after "PIF3". Reads at most the first 5120 bytes.
ErrorCode TasteOldProjectFile(const fs::path& file, bool16 readProvider, PMString& providerName)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) return 1;
    // Without the provider, being able to open the file is enough; its content is not looked at.
    if (!readProvider) return kSuccess;
    unsigned char bytes[5120];
    in.read(reinterpret_cast<char*>(bytes), sizeof bytes);
    // A file shorter than the buffer is normal, so the checks below go by the bytes really read
    // and not by the buffer's size.
    const size_t length = static_cast<size_t>(in.gcount());
    if (length < 4 || std::string(reinterpret_cast<const char*>(bytes), 4) != "PIF3") return kTBErrorLoadingProjectErr;
    if (length >= 8) {
        const bool bigMarker = bytes[4] == 0 && bytes[5] == 0 && bytes[6] == 0 && bytes[7] == 1;
        const bool littleMarker = bytes[4] == 1 && bytes[5] == 0 && bytes[6] == 0 && bytes[7] == 0;
        // A one-unit name without a marker begins like the big-endian marker: the name read
        // behind it then runs past the bytes, and the file is read without a marker.
        if ((bigMarker || littleMarker) && ReadOldString(bytes, length, 8, bigMarker, providerName)) return kSuccess;
    }
    // Ten bytes show the fallback: "PIF3", a count of 1 and one unit. The count looks like the
    // big-endian marker, but a string at 8 would need 12 bytes. Read from 4 instead, the one unit
    // fits. The failed attempt has not touched providerName, which is set only by a successful
    // read.
    return ReadOldString(bytes, length, 4, true, providerName) ? kSuccess : kTBErrorLoadingProjectErr;
}

fs::path FolderOf(const PMString& path)
{
    IDFile file;
    FileUtils::PMStringToIDFile(path, file);
    return file.GetPath().lexically_normal();
}

// True when a ":"-level of the name is a folder the workspace keeps for itself: a data
// source there would be hidden from every list, or be taken for a template.
bool NamesAWorkspaceFolder(const PMString& projectName)
{
    PMString parent, child;
    TBProjectManager::SplitName(projectName, parent, child);
    const std::u16string& units = parent.Units();
    size_t start = 0;
    // Checks one level per round. For "Set:Shop" the first round takes "Set" and moves the start
    // to 4, the second takes "Shop" up to the end and moves it to 9, past the length of 8, which
    // ends the loop.
    while (start <= units.size()) {
        size_t end = units.find(u':', start);
        if (end == std::u16string::npos) end = units.size();
        if (TBProjectManager::IsTabrovaInternalFolder(PMString(WideString(units.substr(start, end - start)))))
            return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

// The key has to be translated before the name is put in, since the finished text is no longer a
// key. It is then marked untranslatable so that it is shown as it stands, whatever the name
// contains.
PMString TBProjectManager::TextNaming(const char* key, const PMString& name)
{
    PMString message(key);
    message.Translate();
    TBStringUtils::Replace(message, Untranslatable("~1"), name);
    message.SetTranslatable(kFalse);
    return message;
}

// Both paths are resolved first, so a symbolic link or a ".." cannot hide that one lies in the
// other; weakly_canonical also accepts a folder whose last levels do not exist yet. Anything that
// cannot be settled, such as an empty path or a failed resolution, gives false.
bool TBProjectManager::IsApartFromWorkspace(const IDFile& folder) const
{
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    const PMString home = preferences ? preferences->GetProjectHome() : PMString();
    IDFile rootFolder;
    if (home.IsEmpty() || !FileUtils::PMStringToIDFile(home, rootFolder) || folder.GetPath().empty()) return false;
    std::error_code error;
    const fs::path root = fs::weakly_canonical(rootFolder.GetPath(), error);
    if (error) return false;
    const fs::path resolved = fs::weakly_canonical(folder.GetPath(), error);
    if (error) return false;
    return !IsPathWithin(resolved, root) && !IsPathWithin(root, resolved);
}

// Turns the exception of the shared check into an error code and text, for callers that do not
// catch TBError. The text is left alone on success.
ErrorCode TBProjectManager::WorkspaceExists(PMString& error)
{
    try {
        ThrowIfWorkspaceFolderMissing();
    } catch (const TBError& failure) {
        error = failure.GetErrorText();
        return failure.GetErrorCode();
    }
    return kSuccess;
}

// The copy is made in full under a free name first and only then swapped in for the target, so a
// copy that breaks off halfway does not cost the data source already stored there. Every failure
// inside arrives as a TBError and leaves as a code with its text.
ErrorCode TBProjectManager::CopyStorage(const PMString& sourceName, const PMString& targetName, PMString& error)
{
    try {
        ThrowIfWorkspaceFolderMissing();
        PMString sourcePath, targetPath;
        if (!ProjectFolder(sourceName, sourcePath)) throw TBError(kTBBadProjectNameErr, sourceName);
        if (!ProjectFolder(targetName, targetPath)) throw TBError(kTBBadProjectNameErr, targetName);
        const fs::path source = FolderOf(sourcePath);
        const fs::path target = FolderOf(targetPath);
        // Deleting the target first, or copying a folder into itself, would destroy the
        // source: a target that is the source, inside it or around it is refused untouched.
        if (IsPathWithin(target, source) || IsPathWithin(source, target))
            throw TBError(kTBErrorCopyingStorageErr, sourcePath, targetPath);
        std::error_code failed;
        if (!fs::is_directory(source, failed)) throw TBError(kTBErrorCopyingStorageErr, sourcePath, targetPath);
        fs::create_directories(target.parent_path(), failed);
        const fs::path copy = TBStagedFolderSwap::FreeSiblingOf(target, "copy");
        TBStagedFolderSwap swap;
        // The order of the two conditions matters: the swap is tried only after a complete copy.
        // If either fails, what was copied so far is removed before the error is raised.
        if (CoreFileUtils::CopyObject(IDFile(source), IDFile(copy.parent_path()), copy.filename().string(), kFalse) !=
                kSuccess ||
            !swap.SwapIn(copy, target)) {
            fs::remove_all(copy, failed);
            throw TBError(kTBErrorCopyingStorageErr, sourcePath, targetPath);
        }
        if (!swap.Commit()) throw TBError(kTBErrorDeletingStorageErr, targetName, targetPath);
    } catch (const TBError& failure) {
        error = failure.GetErrorText();
        return failure.GetErrorCode();
    }
    return kSuccess;
}

ErrorCode TBProjectManager::RenameStorage(const PMString& oldName, const PMString& newName, PMString& error)
{
    try {
        ThrowIfWorkspaceFolderMissing();
        PMString oldPath, newPath;
        if (!ProjectFolder(oldName, oldPath)) throw TBError(kTBBadProjectNameErr, oldName);
        if (!ProjectFolder(newName, newPath)) throw TBError(kTBBadProjectNameErr, newName);
        const fs::path from = FolderOf(oldPath);
        const fs::path to = FolderOf(newPath);
        std::error_code failed;
        if (!fs::is_directory(from, failed)) throw TBError(kTBWorkspaceFolderNotFoundErr, oldPath);
        // A folder cannot move into itself; a name that differs only in case is a real
        // rename on a file system that tells cases apart.
        if (IsPathWithin(to, from)) throw TBError(kTBErrorRenamingStorageErr, oldName, newName);
        fs::create_directories(to.parent_path(), failed);
        if (CoreFileUtils::MoveObject(IDFile(from), IDFile(to.parent_path()), to.filename().string()) != kSuccess)
            throw TBError(kTBErrorRenamingStorageErr, oldName, newName);
    } catch (const TBError& failure) {
        error = failure.GetErrorText();
        return failure.GetErrorCode();
    }
    return kSuccess;
}

// Only finds a name and creates nothing, so the name is free just until someone uses it. If
// "Backup 1 of Shop" exists, the result is "Backup 2 of Shop"; after 999 taken names the search
// gives up with kFailure. The project name is made fit for a file name first, as it may hold
// separators.
ErrorCode TBProjectManager::CreateUniqueBackupStorageName(const PMString& projectName, PMString& backupName,
                                                          PMString& error)
{
    Utils<ITBFileUtils> fileUtils;
    const PMString safe = fileUtils ? fileUtils->MakeFilenameSafe(projectName) : projectName;
    try {
        ThrowIfWorkspaceFolderMissing();
        for (int32 n = 1; n <= 999; ++n) {
            PMString candidate("Backup ", PMString::kDontTranslateDuringCall);
            candidate.AppendNumber(n);
            candidate.Append(" of ");
            candidate.Append(safe);
            candidate.SetTranslatable(kFalse);
            if (DoesStorageExist(candidate)) continue;
            backupName = candidate;
            return kSuccess;
        }
    } catch (const TBError& failure) {
        error = failure.GetErrorText();
        return failure.GetErrorCode();
    }
    error = PMString("CreateUniqueBackupStorageName failed - too many folders", PMString::kDontTranslateDuringCall);
    return kFailure;
}

// Refuses the empty name, which would lead to the workspace folder itself. The path is emptied
// first, so after a refusal it holds nothing from an earlier call.
bool TBProjectManager::ProjectFolder(const PMString& projectName, PMString& path) const
{
    path.clear();
    if (projectName.IsEmpty()) return false;
    GetPathToProjectStorage(projectName, path);
    return !path.IsEmpty();
}

// Lists the places where a project of this name keeps folders: first the one in the workspace,
// then, in a multi-user workspace, the parent of its local data folder. The second is left out
// when it is the same as the first. The list is empty when the name leads to no path.
std::vector<fs::path> TBProjectManager::StorageRoots(const PMString& name) const
{
    std::vector<fs::path> roots;
    PMString folder;
    IDFile file;
    GetPathToProjectStorage(name, folder);
    if (folder.IsEmpty() || !FileUtils::PMStringToIDFile(folder, file)) return roots;
    roots.push_back(file.GetPath().lexically_normal());
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    if (!preferences || !preferences->GetIsMultiUserWorkspace()) return roots;
    IDFile local;
    GetPathToFolder(name, eLocalDataFolder, nullptr, &local);
    const fs::path localRoot = local.GetPath().lexically_normal().parent_path();
    if (!localRoot.empty() && localRoot != roots.front()) roots.push_back(localRoot);
    return roots;
}

// The purpose and a number are added behind the last part of the name, and a dot is put before it:
// with the purpose "copy", "Group:Shop" gives "Group:.Shop.copy-1", and the number rises until the
// name is free.
PMString TBProjectManager::FreeStagingName(const PMString& name, const char* purpose) const
{
    // A sub-project is staged among its parent's sub-projects, any other name in its group.
    PMString parent, child, leaf, prefix;
    SplitName(name, parent, child);
    if (!child.IsEmpty()) {
        leaf = child;
        prefix = parent;
        prefix.Append("/");
    } else {
        PMString folders;
        SplitPath(name, leaf, folders);
        if (!folders.IsEmpty()) {
            prefix = folders;
            prefix.Append(":");
        }
    }
    for (int n = 1;; ++n) {
        std::string staging = prefix.GetUTF8String();
        staging.append(".").append(leaf.GetUTF8String()).append(".").append(purpose).append("-");
        staging.append(std::to_string(n));
        const PMString candidate = Untranslatable(staging);
        const std::vector<fs::path> roots = StorageRoots(candidate);
        std::error_code error;
        // The name must be free in every root, not just in the workspace. symlink_status looks at
        // the link itself, so a link whose target is gone still counts as taken.
        if (std::none_of(roots.begin(), roots.end(),
                         [&error](const fs::path& root) { return fs::exists(fs::symlink_status(root, error)); }))
            return candidate;
    }
}

// An empty staging name ends the redirection for the project; any other name replaces the one set
// before.
void TBProjectManager::SetStagedStorage(const PMString& name, const PMString& staging)
{
    if (staging.IsEmpty())
        fStagedStorage.erase(name);
    else
        fStagedStorage[name] = staging;
}

// Asks only for a folder. A group of data sources has one too, so callers that need a data source
// must ask ProjectExists as well.
bool16 TBProjectManager::DoesStorageExist(const PMString& projectName) const
{
    PMString path;
    if (!ProjectFolder(projectName, path)) return kFalse;
    Utils<ITBFileUtils> fileUtils;
    return fileUtils && fileUtils->DoesFolderExist(path) ? kTrue : kFalse;
}

ErrorCode TBProjectManager::CreateStorage(const PMString& projectName, PMString& error) const
{
    try {
        ThrowIfWorkspaceFolderMissing();
        PMString folder;
        if (!ProjectFolder(projectName, folder)) throw TBError(kTBBadProjectNameErr, projectName);
        // What this machine kept of an earlier data source of that name is not the new one's.
        if (WorkspaceIsMultiUser()) {
            // Must come before the folders are created below, as it deletes the local data folder
            // and would take new content with it. It is limited to multi-user workspaces, where
            // that folder holds copies only. Its error text is already set when it fails.
            const ErrorCode local = RecreateLocalCacheStorage(projectName, error);
            if (local != kSuccess) return local;
        }
        // Runs over the enumeration from the first to the last folder, so a new selector placed
        // between the two is created as well, while one placed outside them is not.
        for (int32 selector = eImagesFolder; selector <= eLocalDataFolder; ++selector) {
            IDFile sub;
            PMString path;
            GetPathToFolder(projectName, static_cast<eFolderSelector>(selector), &path, &sub);
            if (FileUtils::CreateFolderIfNeeded(sub) != kSuccess)
                throw TBError(kTBErrorCreatingStorageErr, projectName, path);
        }
        // The folders of the project's files, which in a multi-user workspace are not all in
        // its folder.
        for (int32 selector = eSnapshotFile; selector <= eSnapshotFormattingFile; ++selector) {
            IDFile file;
            GetPathToFile(projectName, static_cast<eFileSelector>(selector), nullptr, &file);
            // A selector that yields no path for this project has no folder to create.
            if (file.IsEmpty()) continue;
            const IDFile holder(file.GetPath().parent_path());
            if (FileUtils::CreateFolderIfNeeded(holder) != kSuccess)
                throw TBError(kTBErrorCreatingStorageErr, projectName, FileUtils::SysFileToPMString(holder));
        }
    } catch (const TBError& failure) {
        error = failure.GetErrorText();
        return failure.GetErrorCode();
    }
    return kSuccess;
}

ErrorCode TBProjectManager::DeleteStorage(const PMString& projectName, PMString& error) const
{
    try {
        ThrowIfWorkspaceFolderMissing();
        PMString folder;
        // An empty name would name the workspace itself.
        if (!ProjectFolder(projectName, folder)) throw TBError(kTBBadProjectNameErr, projectName);
        Utils<ITBFileUtils> fileUtils;
        if (!fileUtils) throw TBError(__FILE__, __LINE__);
        // Storage that is not there counts as deleted, so the call can be repeated and
        // DeleteStorageWithConfirm can use it for a name without storage.
        if (!fileUtils->DoesFolderExist(folder)) return kSuccess;
        if (!fileUtils->DeleteFolder(folder)) throw TBError(kTBErrorDeletingStorageErr, projectName, folder);
    } catch (const TBError& failure) {
        error = failure.GetErrorText();
        return failure.GetErrorCode();
    }
    return kSuccess;
}

// Success does not yet mean that something is there: exists tells whether a data source would be
// replaced. After a refusal it stays kFalse and the error holds the text for the user.
// ProjectExists, which may load a project or read its storage, is asked only when the folder
// exists.
ErrorCode TBProjectManager::CheckReplaceableStorage(const PMString& projectName, bool16& exists, PMString& error) const
{
    exists = kFalse;
    // Only a folder that holds a data source is one: a group of data sources, a folder of
    // the user's or of the workspace's own is never offered for replacement.
    if (NamesAWorkspaceFolder(projectName) || (DoesStorageExist(projectName) && !ProjectExists(projectName))) {
        error = TextNaming("0x53500kTBFolderIsNoDataSourceKey", projectName);
        return kTBBadProjectNameErr;
    }
    exists = DoesStorageExist(projectName);
    return kSuccess;
}

// The caller has to tell the outcomes apart. Success with replace off means nothing is stored
// under the name, and the user was not asked; success with replace on means the user agreed.
// kCancel comes with an empty error, so that nothing is reported for a plain No.
ErrorCode TBProjectManager::ConfirmReplaceStorage(const PMString& projectName, bool16& replace, PMString& error) const
{
    replace = kFalse;
    bool16 exists = kFalse;
    const ErrorCode checked = CheckReplaceableStorage(projectName, exists, error);
    if (checked != kSuccess || !exists) return checked;
    const int16 answer = CAlert::ModalAlert(TextNaming("0x53500kTBConfimOverwriteProjectKey", projectName),
                                            PMString("Yes"), PMString("No"), PMString(), 1, CAlert::kQuestionIcon);
    // The buttons count from 1 in the order given, so 1 is Yes and everything else keeps the
    // storage.
    if (answer != 1) {
        error.clear();
        return kCancel;
    }
    replace = kTrue;
    return kSuccess;
}

ErrorCode TBProjectManager::DeleteStorageWithConfirm(const PMString& projectName, PMString& error) const
{
    bool16 replace = kFalse;
    const ErrorCode confirmed = ConfirmReplaceStorage(projectName, replace, error);
    if (confirmed != kSuccess) return confirmed;
    // Without a stored data source this only checks that the workspace is there.
    return DeleteStorage(projectName, error);
}

// Gives 1 when there is nothing to taste, and throws a TBError when a data source file is there
// but cannot be read, so callers must be ready for both. With readProvider off, the presence of
// the file decides, and isTemplate stays kFalse even for a template.
ErrorCode TBProjectManager::TasteProject(const PMString& projectName, bool16 readProvider, PMString& providerName,
                                         bool16& isTemplate) const
{
    isTemplate = kFalse;
    if (projectName.IsEmpty()) return 1;
    IDFile datasource;
    PMString path;
    GetPathToFile(projectName, eDatasourceFile, &path, &datasource);
    if (path.IsEmpty()) return 1;
    std::error_code error;
    if (fs::is_regular_file(datasource.GetPath(), error)) {
        if (!readProvider) return kSuccess;
        InterfacePtr<ITBXMLParser> parser(static_cast<ITBXMLParser*>(CreateObject(kTBXMLParserBoss, IID_ITBXMLPARSER)));
        if (!parser) throw TBError(__FILE__, __LINE__);
        // The file is parsed with the key derived from the project's name, so the name passed in
        // must be the one the configuration was stored under.
        PMString key = TBProject::ConfigurationKeyFor(projectName);
        if (!parser->ParseFile(datasource, 0, &key, kTrue, nullptr)) {
            PMString reason;
            parser->GetErrorString(reason);
            throw TBError(kTBErrorReadingXMLErr, path, reason);
        }
        ITBXMLNode* root = parser->GetRootNode();
        ITBXMLNode* tabrova = root ? root->GetUniqueChildNode(Untranslatable("tabrova"), kFalse) : nullptr;
        ITBXMLNode* element = tabrova ? tabrova->GetUniqueChildNode(Untranslatable("datasource"), kFalse) : nullptr;
        PMString provider;
        // A data source without a provider is an error, while a missing template flag simply means
        // that it is none.
        if (!element || !element->GetAttributeValueByName(Untranslatable("provider"), provider))
            throw TBError(__FILE__, __LINE__);
        providerName = provider;
        providerName.SetTranslatable(kFalse);
        PMString templateFlag;
        if (element->GetAttributeValueByName(Untranslatable("template"), templateFlag))
            isTemplate = IsTrue(templateFlag) ? kTrue : kFalse;
        return kSuccess;
    }
    // No current data source file: the older generation's file is looked for in the same folder.
    // It gives no template flag, so isTemplate stays kFalse.
    return TasteOldProjectFile(datasource.GetPath().parent_path() / "Info.pif", readProvider, providerName);
}

// Compares whole levels and not letters: "/w/shop/north" is within "/w/shop", but "/w/shopping" is
// not. Equal paths count as within, which the copy and rename checks rely on. An empty outer path
// has no level to differ in and gives true. The disk is not consulted, so links must be resolved
// beforehand where they matter.
bool TBProjectManager::IsPathWithin(const fs::path& inner, const fs::path& outer)
{
    const fs::path a = inner.lexically_normal(), b = outer.lexically_normal();
    auto at = a.begin();
    for (const fs::path& level : b) {
        // A path written with a separator at its end has an empty last level; skipping it lets
        // "/w/shop/" and "/w/shop" count as the same folder.
        if (level.empty()) continue;
        if (at == a.end() || *at != level) return false;
        ++at;
    }
    return true;
}

void TBProjectManager::GetPathToRootStorage(PMString& path) const
{
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    path = preferences ? Untranslatable(preferences->GetProjectHome()) : PMString();
}

// Being created is not taken on trust: the folder is checked afterwards, so that a file standing
// in its place is reported as well. Failure is thrown, and the public methods that call this turn
// it into a code.
void TBProjectManager::_EnsureLocalCacheFolderExists(const PMString& projectName) const
{
    PMString base;
    if (!GetBaseFolder(true, base)) throw TBError(kTBErrorCreatingStorageErr, projectName, base);
    const IDFile folder = FileUtils::PMStringToSysFile(base);
    std::error_code error;
    if (FileUtils::CreateFolderIfNeeded(folder) != kSuccess || !fs::is_directory(folder.GetPath(), error))
        throw TBError(kTBErrorCreatingStorageErr, projectName, base);
}

namespace {

// The folder that holds the project's snapshot: in a multi-user workspace its data folder in
// the local cache.
IDFile LocalDataFolder(const TBProjectManager& manager, const PMString& projectName)
{
    IDFile snapshot;
    manager.GetPathToFile(projectName, ITBProjectManager::eSnapshotFile, nullptr, &snapshot);
    // Without this check the parent of an empty path would be used as the folder to create or to
    // empty.
    if (snapshot.IsEmpty()) throw TBError(kTBErrorCreatingStorageErr, projectName, PMString());
    return IDFile(snapshot.GetPath().parent_path());
}

}  // namespace

void TBProjectManager::_EnsureLocalDataFolderExists(const PMString& projectName) const
{
    const IDFile folder = LocalDataFolder(*this, projectName);
    std::error_code error;
    // An existing folder is left as it is with its content; that is the difference from
    // _RecreateLocalDataFolder.
    if (fs::is_directory(folder.GetPath(), error)) return;
    if (FileUtils::CreateFolderIfNeeded(folder) != kSuccess || !fs::is_directory(folder.GetPath(), error))
        throw TBError(kTBErrorCreatingStorageErr, projectName, FileUtils::SysFileToPMString(folder));
}

// Deletes the folder with all its content and makes it anew. Since the folder is found through the
// snapshot's path, this is meant for multi-user workspaces, where the snapshot lies in the local
// cache.
void TBProjectManager::_RecreateLocalDataFolder(const PMString& projectName) const
{
    const IDFile folder = LocalDataFolder(*this, projectName);
    const PMString path = FileUtils::SysFileToPMString(folder);
    std::error_code error;
    // Only this machine's copies live here: the data source's own files are in the workspace.
    fs::remove_all(folder.GetPath(), error);
    // The error of the removal is not evaluated itself; what counts is whether the folder is gone.
    // One that was never there passes, while one that could not be removed ends here, before old
    // content is taken for new.
    if (fs::exists(folder.GetPath(), error)) throw TBError(kTBErrorCreatingStorageErr, projectName, path);
    if (FileUtils::CreateFolderIfNeeded(folder) != kSuccess || !fs::is_directory(folder.GetPath(), error))
        throw TBError(kTBErrorCreatingStorageErr, projectName, path);
}

// The cache folder comes first, as the project's data folder is created inside it. Existing data
// is kept, so this can be called before every use.
ErrorCode TBProjectManager::EnsureLocalCacheStorageExists(const PMString& projectName, PMString& error) const
{
    try {
        _EnsureLocalCacheFolderExists(projectName);
        _EnsureLocalDataFolderExists(projectName);
    } catch (const TBError& failure) {
        error = failure.GetErrorText();
        return failure.GetErrorCode();
    }
    return kSuccess;
}

// Same order as EnsureLocalCacheStorageExists, but the project's local data is thrown away; the
// cache folder itself and the data of other projects stay.
ErrorCode TBProjectManager::RecreateLocalCacheStorage(const PMString& projectName, PMString& error) const
{
    try {
        _EnsureLocalCacheFolderExists(projectName);
        _RecreateLocalDataFolder(projectName);
    } catch (const TBError& failure) {
        error = failure.GetErrorText();
        return failure.GetErrorCode();
    }
    return kSuccess;
}

void TBProjectManager::TRACEPROJECTS()
{
    Utils<ITBDebugUtils> log;
    // Checked first, so that the projects are not brought up from the database when nobody is
    // logging.
    if (!log || !log->IsLogging()) return;
    IDataBase* db = GetDataBase();
    for (UID uid : fProjects) {
        InterfacePtr<ITBProject> project(db, uid, IID_ITBPROJECT);
        // A registered UID without a project behind it is still logged, with an empty name, which
        // makes such an entry visible. The temporary string lives until the end of the call, so
        // its c_str is valid throughout.
        log->SuperLog("Project %u '%s'\r\n", static_cast<unsigned>(uid.Get()),
                      project ? project->GetProjectName().GetUTF8String().c_str() : "");
    }
}
