#include "TBUpdateRuleSets.h"

#include "ITBRuleSetFacade.h"
#include "TBID.h"
#include "TBUpdateDocumentStats.h"

#include "objectmodel/InterfacePtr.h"
#include "text/ITextModel.h"

ErrorCode TBUpdateRuleSets::UpdateRuleSetForTextRange(ITextModel* story, int32, int32, bool16* handled,
                                                      TBUpdateDocumentStats* stats)
{
    if (handled) *handled = kFalse;
    InterfacePtr<ITBRuleSetFacade> facade(story, IID_ITBRULESETFACADE);
    const WideString name = facade ? facade->GetAppliedRuleSet() : WideString();
    if (name.empty()) return kTBNoRuleSetErr;
    // No document holds rule sets in this build, so the story's is not found.
    if (stats) stats->AddMissingRuleSet(name);
    return kFailure;
}
