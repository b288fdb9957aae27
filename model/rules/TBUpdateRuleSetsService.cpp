/*
 * Hands each call unchanged to the static function of the same name in TBUpdateRuleSets, whose
 * answers and treatment of null arguments therefore hold here too.
 */
#include "TBUpdateRuleSetsService.h"

#include "TBUpdateRuleSets.h"

#include "objectmodel/InterfaceFactory.h"

REGISTER_IMPLEMENTATION(TBUpdateRuleSetsService, kTBUpdateRuleSetsServiceImpl)

ErrorCode TBUpdateRuleSetsService::UpdateRuleSetForTextRange(ITextModel* story, int32 start, int32 length,
                                                             bool16* handled, TBUpdateDocumentStats* stats) const
{
    // `handled` is passed on as `changed`: it reports whether the text changed, not whether the
    // story was dealt with, and stays unwritten when the pre-flight turns the story away.
    return TBUpdateRuleSets::UpdateRuleSetForTextRange(story, start, length, handled, stats);
}

ErrorCode TBUpdateRuleSetsService::UpdateRuleSetForSplines(const UIDList& items, TBUpdateDocumentStats* stats) const
{
    return TBUpdateRuleSets::UpdateRuleSetForSplines(items, stats);
}

ErrorCode TBUpdateRuleSetsService::UpdateAllRuleSets(const UIDRef& document, TBUpdateDocumentStats* stats) const
{
    return TBUpdateRuleSets::UpdateAllRuleSets(document, stats);
}

bool16 TBUpdateRuleSetsService::IsImpliedRuleSelection(const UIDRef& item, InDesign::TextRange& range) const
{
    return TBUpdateRuleSets::IsImpliedRuleSelection(item, range);
}
