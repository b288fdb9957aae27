// The regular-expression and logic services on the utility boss.

#include "TBID.h"
#include "TBResourceParts.h"
#include "objectmodel/ObjectModelIDs.h"

namespace {

void AddRegExResources(PlugInResources& r)
{
    r.fAddIns.push_back({kUtilsBoss, {{IID_ITBREGEXUTILS, kTBRegExUtilsImpl}, {IID_ITBLOGICUTILS, kTBLogicUtilsImpl}}});
}

}  // namespace

TB_RESOURCE_PART(AddRegExResources)
