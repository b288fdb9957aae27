/*
 * Adds the action manager and the menu manager to the application boss as one host plug-in, handed
 * over by the static initialiser at the end.
 */
#include "actions/ActionsSetup.h"

#include "actions/ActionsIDs.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/ObjectModelStartup.h"
#include "session/SessionIDs.h"

namespace ActionsSetup {

const PlugInResources& GetResources()
{
    // Built at the first call and shared by later ones.
    static const PlugInResources resources{
        kHostPluginID,
        "host actions",
        {},
        {AddInDeclaration{kAppBoss, {{IID_IACTIONMANAGER, kActionManagerImpl}, {IID_IMENUMANAGER, kMenuManagerImpl}}}},
        {},
        {},
    };
    return resources;
}

}  // namespace ActionsSetup

[[maybe_unused]] static const bool gActionsResourcesAdded = AddHostResources(&ActionsSetup::GetResources);
