// The copy commands' classes, registered beside the text module's own.

#include "text/TextIDs.h"

#include "commands/CommandsIDs.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/ObjectModelStartup.h"
#include "objectmodel/Resources.h"

namespace {

// The table is built on the first call, so it is ready whenever the registry asks, whatever the
// order in which static objects are set up.
const PlugInResources& ItemCopyResources()
{
    static const PlugInResources resources = [] {
        PlugInResources r;
        r.fPluginID = kHostPluginID;
        r.fName = "host text copies";
        r.fClasses = {
            {kPasteCmdBoss, kInvalidClass, {{IID_ICOMMAND, kPasteCmdImpl}, {IID_IUIDLISTDATA, kUIDListDataImpl}}},
            {kDuplicateCmdBoss, kInvalidClass, {{IID_ICOMMAND, kDuplicateCmdImpl}}},
            {kStoryCopyCmdBoss, kInvalidClass, {{IID_ICOMMAND, kStoryCopyCmdImpl}, {IID_IUIDDATA, kUIDDataImpl}}},
        };
        return r;
    }();
    return resources;
}

}  // namespace

// Only the initialization matters: it hands over the function, not the table, as the program
// loads, and nothing reads the value.
[[maybe_unused]] static const bool gItemCopyResourcesAdded = AddHostResources(&ItemCopyResources);
