// The rules suites on the host's selection bosses: the abstract suite on the abstract boss,
// each concrete suite on the boss of its kind of selection.

#include "TBID.h"
#include "TBResourceParts.h"

#include "selection/SelectionIDs.h"

namespace {

void AddRulesSuiteResources(PlugInResources& r)
{
    r.fAddIns.push_back({kAbstractSelectionBoss, {{IID_ITBRULESSUITE, kTBRulesSuiteASBImpl}}});
    r.fAddIns.push_back({kLayoutSuiteBoss, {{IID_ITBRULESSUITE, kTBRulesSuiteLayoutCSBImpl}}});
    r.fAddIns.push_back({kTextSuiteBoss, {{IID_ITBRULESSUITE, kTBRulesSuiteTextCSBImpl}}});
}

}  // namespace

TB_RESOURCE_PART(AddRulesSuiteResources)
