// The name of the rule set applied to a story, on every story.

#include "TBID.h"
#include "TBResourceParts.h"
#include "text/TextIDs.h"

namespace {

void AddAppliedRuleSetResources(PlugInResources& r)
{
    r.fAddIns.push_back({kTextStoryBoss, {{IID_ITBAPPLIEDRULESET, kTBAppliedRuleSetImpl}}});
}

}  // namespace

TB_RESOURCE_PART(AddAppliedRuleSetResources)
