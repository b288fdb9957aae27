// The document's formatting rules manager and the formatting-rule search on the utility boss.

#include "TBID.h"
#include "TBResourceParts.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/ObjectModelIDs.h"

namespace {

void AddFormattingRulesResources(PlugInResources& r)
{
    r.fAddIns.push_back({kDocBoss, {{IID_ITBFORMATTINGRULESMGR, kTBFormattingRulesMgrImpl}}});
    r.fAddIns.push_back({kUtilsBoss, {{IID_ITBFORMATTINGRULESUTILS, kTBFormattingRulesUtilsImpl}}});
}

}  // namespace

TB_RESOURCE_PART(AddFormattingRulesResources)
