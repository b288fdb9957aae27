/*
 * Turns what a user typed into host objects: style names into UIDs, and path strings into files
 * that can be tested or opened in the browser. Path strings share one conversion, which expands a
 * leading tilde itself and leaves the colon form to the host library. Failure travels as an
 * invalid UID or an empty file, and the steps that take a file stop on an empty one.
 */
#include "TBStylesAndFiles.h"

#include "base/AFile.h"
#include "base/FileUtils.h"
#include "base/UnicodeNormalization.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "text/IStyleGroupHierarchy.h"
#include "text/IStyleGroupManager.h"
#include "text/StyleUtils.h"
#include "user/ExternalApplications.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

constexpr int32 kBuildNumber = 24841;

// The built-in "none" style names as the user sees them, answered as the host names them.
PMString SearchKey(const PMString& name)
{
    for (const char* builtIn : {kNoCharacterStyleName, kNoParagraphStyleName}) {
        PMString shown(builtIn);
        shown.Translate();
        // The comparison uses the translated text, but the untranslated name is returned because
        // style paths are matched against that.
        if (shown.Units() == name.Units()) return PMString(builtIn, PMString::kDontTranslateDuringCall);
    }
    PMString key(name);
    key.SetTranslatable(kFalse);
    return key;
}

std::string HomeFolder(const std::string& user)
{
    if (user.empty()) {
        const char* home = std::getenv("HOME");
        if (home && *home) return home;
    }
    // The account database answers for a named user, and for the current one when HOME is unset or
    // empty. Its record lives in static storage that a later lookup may overwrite, so the folder
    // is copied out at once.
    const passwd* entry = user.empty() ? getpwuid(getuid()) : getpwnam(user.c_str());
    return entry && entry->pw_dir ? std::string(entry->pw_dir) : std::string();
}

// "~" and "~/..." start at the user's home folder, "~name/..." at that user's; a user who
// cannot be found leaves the path as it is.
std::string ExpandTilde(const std::string& path)
{
    if (path.empty() || path[0] != '~') return path;
    const size_t slash = path.find('/');
    // In "~ann/x" the slash is at 4, so three characters give "ann"; in "~/x" the count is 0 and
    // the empty name means the current user.
    const std::string user = path.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
    const std::string home = HomeFolder(user);
    if (home.empty()) return path;
    return slash == std::string::npos ? home : home + path.substr(slash);
}

void OpenURL(const PMString& url)
{
    if (url.IsEmpty()) return;
    PMString normalized(UnicodeNormalization::ToNFC(url.Units()));
    normalized.SetTranslatable(kFalse);
    ExternalApplications::OpenURL(normalized);
}

}  // namespace

UID TBStylesAndFiles::FindStyleByName(IStyleGroupManager* manager, const PMString& name)
{
    if (!manager) return kInvalidUID;
    InterfacePtr<IStyleGroupHierarchy> root(manager->QueryRootHierarchy());
    if (!root) return kInvalidUID;
    const PMString key = SearchKey(name);
    UIDList nodes(::GetDataBase(root));
    root->GetDescendents(&nodes);
    for (int32 i = 0; i < nodes.Length(); ++i) {
        InterfacePtr<IStyleGroupHierarchy> node(nodes.GetRef(i), IID_ISTYLEGROUPHIERARCHY);
        // Style groups come in the same list and must not match by name.
        if (!node || node->GetNodeKind() != IStyleGroupHierarchy::kStyleNode) continue;
        // Both tests run on one node before the next is tried, so an earlier style matching by its
        // own name wins over a later one matching by path.
        if (StyleUtils::ToUIPath(node->GetFullPath()).Units() == key.Units()) return nodes[i];
        if (node->GetName().Units() == name.Units()) return nodes[i];
    }
    return kInvalidUID;
}

IDFile TBStylesAndFiles::PMStringToSysFile(const PMString* path)
{
    if (!path || path->IsEmpty()) return IDFile();
    const textchar first = (*path)[0];
    if (first == '/' || first == '~') return IDFile(std::filesystem::path(ExpandTilde(path->GetUTF8String())));
    return FileUtils::PMStringToSysFile(*path);
}

bool16 TBStylesAndFiles::FileExists(const PMString& path)
{
    const IDFile file = PMStringToSysFile(&path);
    if (file.IsEmpty()) return kFalse;
    return AFile(file).Exists();
}

void TBStylesAndFiles::OpenFileInBrowser(const PMString& path)
{
    // Through the same conversion as every other path, so that "~" means the home folder here too.
    OpenFileInBrowser(PMStringToSysFile(&path));
}

void TBStylesAndFiles::OpenFileInBrowser(const IDFile& file)
{
    if (file.IsEmpty()) return;
    OpenURL(FileUtils::SysFileToFileURL(file));
}

int32 TBStylesAndFiles::GetBuildNumber()
{
    return kBuildNumber;
}
