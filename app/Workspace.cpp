#include "Workspace.h"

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
    std::filesystem::create_directories(workspace, error);
    if (!preferences || error) {
        out << "The workspace folder " << workspace.string() << " could not be set up"
            << (error ? ": " + error.message() : std::string()) << ".\n";
        return false;
    }
    preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(workspace)));
    return true;
}

void NameWorkspaceBeforeStartup(const std::filesystem::path& workspace)
{
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    if (!preferences || !preferences->GetProjectHome().IsEmpty()) return;
    // A folder that cannot be made is still the one named: start-up then says it is missing,
    // and UseWorkspace says why, where a default would be a folder the user never chose.
    std::error_code ignored;
    std::filesystem::create_directories(workspace, ignored);
    preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(workspace)));
}
