// Fitting frames to their text and releasing anchored frames: the service on the utility
// boss and the messages of the fitting's failures.

#include "TBID.h"
#include "TBResourceParts.h"
#include "objectmodel/ObjectModelIDs.h"

namespace {

void AddFitAndReleaseResources(PlugInResources& r)
{
    r.fAddIns.push_back({kUtilsBoss, {{IID_ITBFITANDRELEASE, kTBFitAndReleaseImpl}}});
    AddTBStrings(r, {
                        {"0x53500kTBFitOversetErrKey",
                         "The text does not fit in its frame, even at the largest size the frame may take."},
                        {"0x53500kTBFitPageDepthErrKey",
                         "The frame cannot grow down to the bottom margin of its page: it starts at or below it."},
                    });
    for (ErrorStringTable& table : r.fErrorStringTables) {
        if (table.fID != kTBErrorStringTableRsrcID) continue;
        table.fEntries.push_back({kTBFitOversetErr, "0x53500kTBFitOversetErrKey"});
        table.fEntries.push_back({kTBFitPageDepthErr, "0x53500kTBFitPageDepthErrKey"});
    }
}

}  // namespace

TB_RESOURCE_PART(AddFitAndReleaseResources)
