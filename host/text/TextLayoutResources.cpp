// The parcels of text frames, the composed-lines strand of stories and the vertical
// justification of frames, registered beside the text module's own.

#include "text/TextIDs.h"

#include "commands/CommandsIDs.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/ObjectModelStartup.h"
#include "objectmodel/Resources.h"

namespace {

const PlugInResources& TextLayoutResources()
{
    // Built by the lambda on the first call and kept; later calls return the same table.
    static const PlugInResources resources = [] {
        PlugInResources r;
        r.fPluginID = kHostPluginID;
        r.fName = "host text layout";
        r.fClasses = {
            {kSetFrameVertJustifyCmdBoss,
             kInvalidClass,
             {{IID_ICOMMAND, kSetFrameVertJustifyCmdImpl}, {IID_IINTDATA, kIntDataImpl}}},
        };
        // Unlike the class above, which is defined whole, these entries name bosses and the
        // interfaces to add to them.
        r.fAddIns = {
            {kTextStoryBoss, {{IID_IWAXSTRAND, kWaxStrandImpl}}},
            {kMultiColumnItemBoss,
             {{IID_ITEXTFRAMEVERTICALJUSTIFICATION, kTextFrameVerticalJustificationImpl},
              {IID_IPARCELLIST, kParcelListImpl},
              {IID_ITEXTPARCELLIST, kTextParcelListImpl},
              {IID_IPARCELLISTCOMPOSER, kParcelListComposerImpl}}},
            {kTextColumnItemBoss, {{IID_IPARCEL, kParcelImpl}}},
        };
        return r;
    }();
    return resources;
}

}  // namespace

// The initialiser is run for its effect: it hands over the function and not the table, so the
// table is built when that function is first called. Nothing reads the flag, hence maybe_unused.
[[maybe_unused]] static const bool gTextLayoutResourcesAdded = AddHostResources(&TextLayoutResources);
