// The rule arranger on the utility boss.

#include "TBID.h"
#include "TBResourceParts.h"
#include "objectmodel/ObjectModelIDs.h"

namespace {

void AddRuleFrameArrangerResources(PlugInResources& r)
{
    r.fAddIns.push_back({kUtilsBoss, {{IID_ITBRULEFRAMEARRANGER, kTBRuleFrameArrangerImpl}}});
}

}  // namespace

TB_RESOURCE_PART(AddRuleFrameArrangerResources)
