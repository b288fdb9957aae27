// The hierarchy commands' classes, registered beside the layout module's own.

#include "layout/LayoutIDs.h"

#include "commands/CommandsIDs.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/ObjectModelStartup.h"
#include "objectmodel/Resources.h"

namespace {

const PlugInResources& HierarchyResources()
{
    // The table is built once, on the first call, and the static keeps the returned reference
    // valid for the rest of the program.
    static const PlugInResources resources = [] {
        PlugInResources r;
        r.fPluginID = kHostPluginID;
        r.fName = "host layout hierarchy";
        r.fClasses = {
            {kAddToHierarchyCmdBoss,
             kInvalidClass,
             {{IID_ICOMMAND, kAddToHierarchyCmdImpl}, {IID_IHIERARCHYCMDDATA, kHierarchyCmdDataImpl}}},
        };
        return r;
    }();
    return resources;
}

}  // namespace

// Initialising this constant does the registering. The function's address is passed, not its
// result, so the table is built when something first calls it.
[[maybe_unused]] static const bool gHierarchyResourcesAdded = AddHostResources(&HierarchyResources);
