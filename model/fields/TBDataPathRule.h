#pragma once
// Which files record data may name. Contents come from the data source, so a path in a
// field counts only when the file lies inside a folder the data source owns (links and ".."
// resolved), unless the setting "AllowImagePathsOutsideImageFolders" allows any file and the
// project takes none of its images from the web.

#include "base/BaseTypes.h"
#include "base/IDFile.h"
#include "base/PMString.h"

#include <filesystem>
#include <initializer_list>
#include <vector>

class ITBProject;

class TBDataPathRule {
public:
    TBDataPathRule() = delete;

    // Whether record data may name `file`: inside one of `folders` (each a path in either
    // form, or a "file:" URL), or anywhere when the setting allows it for `project`.
    static bool IsAllowed(ITBProject* project, const IDFile& file, std::initializer_list<const PMString*> folders);
    // The same with the folders resolved beforehand (RealFolders), for callers that ask often.
    static bool IsAllowedIn(ITBProject* project, const IDFile& file, const std::vector<std::filesystem::path>& folders);
    // The same for a file already resolved (RealPath); an empty path lies nowhere.
    static bool IsRealPathAllowedIn(ITBProject* project, const std::filesystem::path& real,
                                    const std::vector<std::filesystem::path>& folders);
    static std::vector<std::filesystem::path> RealFolders(const std::vector<PMString>& folders);
    // The folders a data source owns: its image folder, its folders in the workspace and the
    // folder holding its data file.
    static std::vector<PMString> DataSourceFolders(ITBProject* project);
    // Whether the setting lets `project`'s records name files anywhere.
    static bool AllowsPathsOutsideFolders(ITBProject* project);
    // The ".." components of a path in POSIX ("/") or host (":") form; the file utilities
    // also read a path as a "file:" URL, so the text with its escapes undone counts as well.
    static int32 Climbs(const PMString& path);
    static bool ClimbsOut(const PMString& path) { return Climbs(path) > 0; }
    // Writes a refusal to the log when logging is on: `what` names the caller.
    static void LogRefusal(const char* what, const PMString& path);

    // `path` with links followed and "." and ".." resolved; empty when nothing is there.
    static std::filesystem::path RealPath(const std::filesystem::path& path);
    // The existing folder a folder setting names, resolved; empty when it names none.
    static std::filesystem::path RealFolder(const PMString& setting);
    // Whether `file` lies strictly below `folder` (both resolved).
    static bool LiesInside(const std::filesystem::path& file, const std::filesystem::path& folder);
};
