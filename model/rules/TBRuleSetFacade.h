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
    ErrorCode ScheduleCopyStoryData(const UIDRef& targetStory) const override;
    ErrorCode CreatePopulatedDSV(int32 start, int32 length, PMString* viewName) override;
    ITBProductGroupWrapper* QueryWrapperForRange(const RangeData& range, ITBProductGroupWrapper** node) override;
    bool16 InsertRuleIntoText(ITBRuleData* rule, ITBProductGroupWrapper* wrapper, int32& position, int32& length,
                              PMString& errorText) override;
    ErrorCode InsertFormattingRuleIntoTextRange(ITBRuleData* rule, const WideString& ruleName,
                                                ITBProductGroupWrapper* wrapper, const UIDRef& document,
                                                ITextModel* text, const RangeData& range, int32* insertedLength,
                                                bool16 removeMarkers, PMString* errorText) override;
    ErrorCode Lua_InsertFormattingRule(const WideString& ruleName, ITBProductGroupWrapper* wrapper,
                                       const UIDRef& document, ITextModel* text, const RangeData& range,
                                       PMString& errorText) override;
    ErrorCode InsertScriptRule(ITBRuleData* rule, ITBProductGroupWrapper* wrapper, ITextModel* text, int32 position,
                               bool16 removeMarkers, PMString& errorText) override;
    void CreateDebugNote(int32 start, int32 length) override;
    void CreateDebugNotes() override;

private:
    ErrorCode ProcessOrScheduleSetAppliedRuleSetCmd(const WideString& name, const UIDRef& target,
                                                    bool16 processNow) const;
};
