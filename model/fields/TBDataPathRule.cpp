/*
 * Decides whether a path found in record data may be read, by comparing resolved paths with
 * resolved folders. DataSourceFolders gathers the folder settings, RealFolders turns them into
 * real paths, and the IsAllowed family tests the file against each one through LiesInside. Only
 * when no folder matches is the preference asked, and it counts only for projects without web
 * images. Failed lookups give empty paths, which lie inside nothing. The class keeps no state, so
 * preferences and disk are consulted afresh in the calls that need them.
 */
#include "TBDataPathRule.h"

#include "ITBDataProvider.h"
#include "ITBDebugUtils.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBPreferenceManager.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "TBPictureOptions.h"
#include "TBUntranslatable.h"

#include "base/FileUtils.h"
#include "base/URI.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"

#include <algorithm>
#include <system_error>

namespace {

// Whether the project takes images from web addresses: its records are then fed from the
// web, and the setting does not let them name local files.
bool IsWebSourcedDataPathProject(ITBProject* project)
{
    // One definition with a web location is enough to answer yes. A nil definition counts as -1,
    // which is neither web location, and a project without a definition list is not web sourced.
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    if (!definitions) return false;
    for (int32 i = 0; i < definitions->Length(); ++i) {
        const ITBFieldDefinition* definition = definitions->GetByIndex(static_cast<uint32>(i));
        const int32 location = definition ? definition->GetPictureOptions().GetLocationType() : -1;
        if (location == TBPictureOptions::kLocationURL || location == TBPictureOptions::kLocationURLLive) return true;
    }
    return false;
}

int32 CountDataPathClimbs(const PMString& text)
{
    const int32 length = text.CharCount();
    int32 climbs = 0;
    int32 start = 0;
    // The loop runs one step past the last character so that the end closes a component as a
    // separator does: "a/../.." counts 2. Climbs are not set off against folders entered before,
    // so "a/../b" still counts 1, while "x.." is an ordinary name.
    for (int32 i = 0; i <= length; ++i) {
        if (i < length && text[i] != u'/' && text[i] != u':') continue;
        if (i - start == 2 && text[start] == u'.' && text[start + 1] == u'.') ++climbs;
        start = i + 1;
    }
    return climbs;
}

}  // namespace

bool TBDataPathRule::AllowsPathsOutsideFolders(ITBProject* project)
{
    InterfacePtr<ITBPreferenceManager> store(QuerySessionPreferences<ITBPreferenceManager>());
    bool16 allow = kFalse;
    if (!store) return false;
    // A missing preference manager or an unreadable setting means no: files outside the folders
    // need an explicit yes.
    if (!store->GetKeyValueAsBool(Untranslatable("AllowImagePathsOutsideImageFolders"), allow,
                                  Untranslatable("Tabrova")))
        return false;
    return allow != kFalse && !IsWebSourcedDataPathProject(project);
}

std::filesystem::path TBDataPathRule::RealPath(const std::filesystem::path& path)
{
    std::error_code error;
    // canonical needs the path to exist. The overload with an error code reports a missing file
    // without throwing, and the result is then empty.
    std::filesystem::path real = std::filesystem::canonical(path, error);
    return error ? std::filesystem::path() : real;
}

std::filesystem::path TBDataPathRule::RealFolder(const PMString& setting)
{
    if (setting.IsEmpty()) return {};
    std::error_code error;
    IDFile folder;
    // The setting is tried as a path first and only then as a URL; either way the folder has to
    // exist to be resolved.
    if (FileUtils::PMStringToIDFile(setting, folder) && std::filesystem::is_directory(folder.GetPath(), error))
        return RealPath(folder.GetPath());
    URI(setting.GetUTF8String()).ToFile(folder);
    if (!folder.GetPath().empty() && std::filesystem::is_directory(folder.GetPath(), error))
        return RealPath(folder.GetPath());
    return {};
}

bool TBDataPathRule::LiesInside(const std::filesystem::path& file, const std::filesystem::path& folder)
{
    // Resolved paths have no "." or ".." and no doubled or trailing separators, so the text
    // of the folder followed by a separator begins the text of everything inside it.
    const std::string& inner = file.native();
    const std::string& outer = folder.native();
    // An empty folder text would begin every path, so empty ones are ruled out first. Requiring
    // the file's text to be longer excludes the folder itself and keeps the index below in range.
    if (inner.empty() || outer.empty() || inner.size() <= outer.size() || inner.compare(0, outer.size(), outer) != 0)
        return false;
    // With the folder "/data/img", character 9 of "/data/img/a.png" is the separator and the file
    // is inside; in "/data/img2/a.png" it is "2" and the file is not. The root folder already ends
    // in its separator.
    return outer.back() == '/' || inner[outer.size()] == '/';
}

// Resolves the folders anew on each call and stops at the first that holds the file; the entries
// must not be nil. A file that does not exist resolves to an empty path and matches no folder,
// which leaves the answer to the setting.
bool TBDataPathRule::IsAllowed(ITBProject* project, const IDFile& file, std::initializer_list<const PMString*> folders)
{
    const std::filesystem::path real = RealPath(file.GetPath());
    for (const PMString* folder : folders)
        if (LiesInside(real, RealFolder(*folder))) return true;
    return AllowsPathsOutsideFolders(project);
}

bool TBDataPathRule::IsAllowedIn(ITBProject* project, const IDFile& file,
                                 const std::vector<std::filesystem::path>& folders)
{
    return IsRealPathAllowedIn(project, RealPath(file.GetPath()), folders);
}

bool TBDataPathRule::IsRealPathAllowedIn(ITBProject* project, const std::filesystem::path& real,
                                         const std::vector<std::filesystem::path>& folders)
{
    for (const std::filesystem::path& folder : folders)
        if (LiesInside(real, folder)) return true;
    return AllowsPathsOutsideFolders(project);
}

std::vector<std::filesystem::path> TBDataPathRule::RealFolders(const std::vector<PMString>& folders)
{
    std::vector<std::filesystem::path> real;
    // Settings that name no existing folder are dropped here. The result is a snapshot: folders
    // created or relinked later are not noticed until it is built again.
    for (const PMString& folder : folders)
        if (std::filesystem::path resolved = RealFolder(folder); !resolved.empty()) real.push_back(resolved);
    return real;
}

// Returns the settings unresolved, so entries may be empty or repeated; RealFolders sorts out the
// empty ones. Without a project the list is empty.
std::vector<PMString> TBDataPathRule::DataSourceFolders(ITBProject* project)
{
    std::vector<PMString> folders;
    if (!project) return folders;
    folders.push_back(project->GetImageFolderLocation());
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    if (manager) {
        for (const ITBProjectManager::eFolderSelector selector :
             {ITBProjectManager::eImagesFolder, ITBProjectManager::eAssetsFolder, ITBProjectManager::eDataFolder,
              ITBProjectManager::eScriptsFolder, ITBProjectManager::eXSLTFolder}) {
            PMString path;
            manager->GetPathToFolder(project->GetProjectName(), selector, &path, nullptr);
            folders.push_back(path);
        }
    }
    InterfacePtr<ITBDataProvider> provider(project, IID_ITBDATAPROVIDER);
    if (provider) {
        IDFile data;
        const PMString specifier = provider->GetSpecifier();
        // Only a specifier that converts to a file adds a folder, namely the one holding that
        // file.
        if (!specifier.IsEmpty() && FileUtils::PMStringToIDFile(specifier, data))
            folders.push_back(FileUtils::SysFileToPMString(IDFile(data.GetPath().parent_path())));
    }
    return folders;
}

int32 TBDataPathRule::Climbs(const PMString& path)
{
    // The larger count is taken, not the sum, because a plain "../x" shows its climb in both
    // forms. With "%2E%2E/x" the raw text counts 0, and the climb shows only once the escapes are
    // undone.
    return std::max(CountDataPathClimbs(path), CountDataPathClimbs(FileUtils::URLToPMString(path)));
}

void TBDataPathRule::LogRefusal(const char* what, const PMString& path)
{
    Utils<ITBDebugUtils> log;
    // Nothing is formatted or converted unless logging is on.
    if (!log || !log->IsLogging()) return;
    log->SuperLog(ITBDebugUtils::kLogWarning, "%s: '%s' lies outside the data source's folders and is not read", what,
                  path.GetUTF8String().c_str());
}
