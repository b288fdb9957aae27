#pragma once
// ITBRuleSetFacade on every story. Until the formatting-rules model keeps the applied
// rule-set name on the story itself, the facade keeps it, persistently; populating,
// re-applying and the story's black-box data come with the rules subsystem.

#include "ITBRuleSetFacade.h"
#include "objectmodel/CPMUnknown.h"

class IPMStream;

class TBRuleSetFacade : public CPMUnknown<ITBRuleSetFacade> {
public:
    explicit TBRuleSetFacade(IPMUnknown* boss);

    ErrorCode ProcessSetAppliedRuleSetCmd(const WideString& ruleSetName) const override;
    WideString GetAppliedRuleSet() const override { return fAppliedRuleSet; }
    ErrorCode ReApplyRuleSet(bool16* handled, const RangeData* range, TBUpdateDocumentStats* stats) const override;
    ErrorCode ScheduleCopyStoryData(const UIDRef& targetStory) const override;
    bool16 InsertRuleIntoText(ITBRuleData* rule, ITBProductGroupWrapper* wrapper, int32& start, int32& length,
                              PMString& errorText) const override;
    ErrorCode InsertFormattingRuleIntoTextRange(ITBRuleData* rule, const PMString& name,
                                                ITBProductGroupWrapper* wrapper, IDocument* document, ITextModel* story,
                                                int32 position, int32& inserted, int16 flag,
                                                PMString* message) const override;

    // For the set-applied-rule-set command (journaled).
    void SetRuleSetName(const WideString& name);

    void ReadWrite(IPMStream* stream, ImplementationID implementation);

private:
    ErrorCode ProcessOrScheduleSetAppliedRuleSetCmd(const WideString& name, const UIDRef& target,
                                                    bool16 processNow) const;

    WideString fAppliedRuleSet;
};
