#include "layout/LayoutIDs.h"

#include "commands/CommandsIDs.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/ObjectModelStartup.h"
#include "objectmodel/Resources.h"
#include "text/TextIDs.h"

namespace {

const PlugInResources& GetBlackBoxResources()
{
    static const PlugInResources resources = [] {
        PlugInResources r;
        r.fPluginID = kHostPluginID;
        r.fName = "host black-box data";
        r.fClasses = {
            {kBlackBoxEntryCmdBoss,
             kInvalidClass,
             {{IID_ICOMMAND, kBlackBoxEntryCmdImpl}, {IID_IBLACKBOXENTRYCMDDATA, kBlackBoxEntryCmdDataImpl}}},
        };
        r.fAddIns = {
            {kUtilsBoss, {{IID_IBLACKBOXCOMMANDS, kBlackBoxCommandsImpl}}},
            {kSplineItemBoss, {{IID_IBLACKBOXDATA, kBlackBoxDataImpl}}},
            {kGroupItemBoss, {{IID_IBLACKBOXDATA, kBlackBoxDataImpl}}},
            {kTextStoryBoss, {{IID_IBLACKBOXDATA, kBlackBoxDataImpl}}},
        };
        return r;
    }();
    return resources;
}

}  // namespace

[[maybe_unused]] static const bool gBlackBoxResourcesAdded = AddHostResources(&GetBlackBoxResources);
