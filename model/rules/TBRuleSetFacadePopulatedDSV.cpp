// Opening a view of the records placed in a part of a rule-set story comes with populating
// rule sets; until then the facade opens none and says so, and callers go on without one.

#include "TBRuleSetFacade.h"

#include "ITBDebugUtils.h"

#include "base/PMString.h"
#include "objectmodel/Utils.h"

ErrorCode TBRuleSetFacade::CreatePopulatedDSV(int32, int32, PMString*)
{
    Utils<ITBDebugUtils> debug;
    if (debug && debug->IsLogging())
        debug->SuperLog(ITBDebugUtils::kLogWarning, "TBRuleSetFacade::CreatePopulatedDSV is not available yet\n");
    return kFailure;
}
