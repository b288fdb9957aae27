// The names the views service gives the panels it opens.

#include "TBResourceParts.h"

namespace {

void AddDSVServiceResources(PlugInResources& r)
{
    AddTBStrings(r, {{"0x53500kTBShowMeUpdatedPanelNameKey", "Updated Records"},
                     {"0x53500kTBShowMeInsertedPanelNameKey", "New Records"},
                     {"0x53500kTBShowMeDeletedPanelNameKey", "Deleted Records"},
                     {"0x53500kTBShowMePlacedPanelNameKey", "Placed Records"},
                     {"0x53500kTBShowMeErrorsPanelNameKey", "Records With Errors"}});
}

}  // namespace

TB_RESOURCE_PART(AddDSVServiceResources)
