// The tag toolbox and the field marker service on the utility boss.

#include "TBID.h"
#include "TBResourceParts.h"
#include "objectmodel/ObjectModelIDs.h"

namespace {

void AddTagUtilsResources(PlugInResources& r)
{
    r.fAddIns.push_back({kUtilsBoss, {{IID_ITBTAGUTILS, kTBTagUtilsImpl}, {IID_ITBTEXTMARKERS, kTBTextMarkersImpl}}});
    AddTBStrings(r, {
                        {"0x53500kTBFormattingRuleCannotInsertItself",
                         "The formatting rule of the tabular field ~1 would place the field inside itself."},
                    });
}

}  // namespace

TB_RESOURCE_PART(AddTagUtilsResources)
