/*
 * Points the session at a workspace folder, creating the folder first so that the preference is
 * not set to a path that could not be made.
 */
#include "CatalogueProject.h"

#include "ITBPreferences.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"

#include <ostream>
#include <system_error>

bool UseWorkspace(const std::filesystem::path& workspace, std::ostream& out)
{
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    std::error_code error;
    // A folder that already exists is no error, so a workspace can be used repeatedly.
    std::filesystem::create_directories(workspace, error);
    if (!preferences || error) {
        out << "The workspace folder " << workspace.string() << " could not be set up"
            << (error ? ": " + error.message() : std::string()) << ".\n";
        return false;
    }
    preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(workspace)));
    return true;
}
