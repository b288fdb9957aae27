/*
 * Declares the host's command classes as one resource table and returns the command layer to its
 * starting state on request. The table pairs each command implementation with the data interface
 * it reads from its own boss, and adds the history to the session and the manager to the
 * workspace.
 */
#include "commands/CommandsSetup.h"

#include "commands/CommandProcessor.h"
#include "commands/CommandsIDs.h"
#include "commands/ErrorStringServiceRegistry.h"
#include "commands/ErrorUtils.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/ObjectModelStartup.h"
#include "objectmodel/Resources.h"
#include "session/SessionIDs.h"

namespace {

// Runs during static initialization and hands over the function, not the table, which is built
// when GetResources is first called.
[[maybe_unused]] const bool gResourcesAdded = AddHostResources(&CommandsSetup::GetResources);

}  // namespace

namespace CommandsSetup {

const PlugInResources& GetResources()
{
    static const PlugInResources resources{
        kHostPluginID,
        "Host commands",
        {
            ClassDeclaration{kCompoundCommandBoss,
                             kInvalidClass,
                             {{IID_ICOMMAND, kCompoundCommandImpl}, {IID_ICOMMANDLIST, kCommandListImpl}}},
            ClassDeclaration{kSetBoolCmdBoss,
                             kInvalidClass,
                             {{IID_ICOMMAND, kSetBoolCmdImpl}, {IID_ISETBOOLCMDDATA, kSetBoolCmdDataImpl}}},
        },
        {
            AddInDeclaration{kSessionBoss, {{IID_ICOMMANDHISTORY, kCommandHistoryImpl}}},
            AddInDeclaration{kWorkspaceBoss, {{IID_ICOMMANDMGR, kCommandMgrImpl}}},
        },
        {},
        {},
    };
    return resources;
}

void Reset()
{
    // The error code is cleared last, so an error left by the two resets before it does not
    // outlive this call.
    CommandProcessor::Get().Reset();
    ErrorStringServiceRegistry::Get().Reset();
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}

}  // namespace CommandsSetup
