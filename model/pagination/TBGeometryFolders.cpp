/*
 * Turns a chain of group values into nested folders below the project's asset folder and picks the
 * geometry file inside the innermost one. Names come from TBGeometryNames; GetGroupGeometryFile
 * walks the values outermost first, making folders on the way or falling back to earlier names,
 * and its return value is the one sign of failure.
 */
#include "TBGeometryFolders.h"

#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "TBGeometryNames.h"
#include "base/FileUtils.h"

#include "base/IDFile.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"

#include <filesystem>
#include <system_error>

PMString TBGeometryFolders::FolderName(const PMString& value)
{
    return TBGeometryNames::Name(value);
}

bool16 TBGeometryFolders::GetGroupGeometryFile(ITBProject* project, const K2Vector<PMString>& values, IDFile& file,
                                               bool16 create)
{
    if (!project) return kFalse;
    const PMString assetsPath = project->GetAssetFolderLocation();
    if (assetsPath.IsEmpty()) return kFalse;
    const IDFile assets = FileUtils::PMStringToSysFile(assetsPath);
    std::filesystem::path folder = assets.GetPath();
    std::error_code error;
    // Filesystem errors land in `error`, which is not read: the directory test after the loop
    // decides.
    if (create == 1) std::filesystem::create_directories(folder, error);
    for (const PMString& value : values) {
        if (value.IsEmpty()) continue;
        const std::filesystem::path named = folder / std::filesystem::path(FolderName(value).GetUTF8String());
        // A long value's folder from before its name took a digest is still read.
        const std::filesystem::path earlier =
            folder / std::filesystem::path(TBGeometryNames::EarlierGroupName(value).GetUTF8String());
        // The earlier folder is taken when reading and when the current name has no folder; if
        // both exist, the current name wins.
        folder = create != 1 && !std::filesystem::is_directory(named, error) &&
                         std::filesystem::is_directory(earlier, error)
                     ? earlier
                     : named;
        if (create == 1 && !std::filesystem::is_directory(folder, error))
            std::filesystem::create_directory(folder, error);
    }
    // When reading, a missing level does not stop the loop; the path grows on and fails here, with
    // `file` untouched.
    if (!std::filesystem::is_directory(folder, error)) return kFalse;
    // A fixed name, so that the file is found whatever language the user interface speaks;
    // one written earlier under the translated name is still found.
    const std::filesystem::path fixed = folder / "Group Geometry";
    PMString translated("0x53500kTBGroupGeometryFileNameText");
    translated.Translate();
    const std::filesystem::path legacy = folder / std::filesystem::path(FolderName(translated).GetUTF8String());
    // A true result promises the folder, not the file: with neither file present the fixed name
    // comes back.
    if (!std::filesystem::exists(fixed, error) && std::filesystem::exists(legacy, error))
        file = IDFile(legacy);
    else
        file = IDFile(fixed);
    return kTrue;
}
