/*
 * Describes to the host the add and remove commands for page item adornments and gives spline,
 * group and image items an adornment list. The table is handed over as a function while static
 * objects are initialised, so nothing has to call into this code explicitly.
 */
#include "layout/LayoutIDs.h"

#include "commands/CommandsIDs.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/ObjectModelStartup.h"
#include "objectmodel/Resources.h"

namespace {

const PlugInResources& GetAdornmentResources()
{
    // Built at the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const PlugInResources resources = [] {
        PlugInResources r;
        r.fPluginID = kHostPluginID;
        r.fName = "host page-item adornments";
        r.fClasses = {
            {kAddPageItemAdornmentCmdBoss,
             kInvalidClass,
             {{IID_ICOMMAND, kAddPageItemAdornmentCmdImpl}, {IID_ICLASSIDDATA, kClassIDDataImpl}}},
            {kRemovePageItemAdornmentCmdBoss,
             kInvalidClass,
             {{IID_ICOMMAND, kRemovePageItemAdornmentCmdImpl}, {IID_ICLASSIDDATA, kClassIDDataImpl}}},
        };
        r.fAddIns = {
            {kSplineItemBoss, {{IID_IPAGEITEMADORNMENTLIST, kPageItemAdornmentListImpl}}},
            {kGroupItemBoss, {{IID_IPAGEITEMADORNMENTLIST, kPageItemAdornmentListImpl}}},
            {kImageItemBoss, {{IID_IPAGEITEMADORNMENTLIST, kPageItemAdornmentListImpl}}},
        };
        return r;
    }();
    return resources;
}

}  // namespace

[[maybe_unused]] static const bool gAdornmentResourcesAdded = AddHostResources(&GetAdornmentResources);
