#pragma once
// ITBRuleSetFacade on every story. It keeps nothing itself: the applied rule-set name is the
// story's ITBAppliedRuleSet; populating, re-applying and the story's black-box data come
// with rule placement.

#include "ITBRuleSetFacade.h"
#include "objectmodel/CPMUnknown.h"

class TBRuleSetFacade : public CPMUnknown<ITBRuleSetFacade> {
public:
    explicit TBRuleSetFacade(IPMUnknown* boss);

    ErrorCode ProcessSetAppliedRuleSetCmd(const WideString& ruleSetName) const override;
    WideString GetAppliedRuleSet() const override;
    ErrorCode ReApplyRuleSet(bool16* handled, const RangeData* range, TBUpdateDocumentStats* stats) const override;
    ErrorCode ForceReapplyRuleSet(bool16* handled, const RangeData* range, TBUpdateDocumentStats* stats) const override;
    ITBProductGroupWrapper* QueryWrapperForRange(const RangeData& range, ITBProductGroupWrapper** node) const override;
    ErrorCode ScheduleCopyStoryData(const UIDRef& targetStory) const override;
    bool16 InsertRuleIntoText(ITBRuleData* rule, ITBProductGroupWrapper* wrapper, int32& start, int32& length,
                              PMString& errorText) const override;
    ErrorCode InsertFormattingRuleIntoTextRange(ITBRuleData* rule, const PMString& name,
                                                ITBProductGroupWrapper* wrapper, IDocument* document, ITextModel* story,
                                                const RangeData& range, int32& inserted, int16 flag,
                                                PMString* message) const override;

private:
    ErrorCode ProcessOrScheduleSetAppliedRuleSetCmd(const WideString& name, const UIDRef& target,
                                                    bool16 processNow) const;
};
