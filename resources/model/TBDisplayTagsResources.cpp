// Each document's field-marker display option, kept on its workspace, and the names of the
// steps that show or hide the markers.

#include "TBID.h"
#include "TBResourceParts.h"
#include "layout/LayoutIDs.h"

namespace {

void AddDisplayTagsResources(PlugInResources& r)
{
    r.fAddIns.push_back({kDocWorkspaceBoss, {{IID_ITBDISPLAYTAGSDATA, kTBDisplayTagsDataImpl}}});
    AddTBStrings(r, {
                        {"0x53500kTBShowMarkersMenuNameKey", "Show Markers"},
                        {"0x53500kTBHideMarkersMenuNameKey", "Hide Markers"},
                    });
}

}  // namespace

TB_RESOURCE_PART(AddDisplayTagsResources)
