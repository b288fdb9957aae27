#pragma once
// ITBRuleSetFacade on every story. It keeps nothing itself: the applied rule-set name is the
// story's ITBAppliedRuleSet, the view the records came from is the story's black-box data,
// and the placed records are record ranges in its text.

#include "ITBRuleSetFacade.h"
#include "base/K2Vector.h"
#include "base/RangeData.h"
#include "objectmodel/CPMUnknown.h"

#include <vector>

class TBError;

class TBRuleSetFacade : public CPMUnknown<ITBRuleSetFacade> {
public:
    explicit TBRuleSetFacade(IPMUnknown* boss);

    ErrorCode ProcessSetAppliedRuleSetCmd(const WideString& ruleSetName) const override;
    ErrorCode ForceReapplyRuleSet(bool16* changed, RangeData* range, TBUpdateDocumentStats* stats) override;
    ErrorCode ReApplyRuleSet(bool16* changed, RangeData* range, TBUpdateDocumentStats* stats) override;
    WideString GetAppliedRuleSet() const override;
    ErrorCode Populate(ITBDSV* view, ITBProductGroupWrapper* wrapper, const RangeData& range,
                       PMString& errorText) override;
    ErrorCode ScheduleCopyStoryData(const UIDRef& targetStory) const override;
    ErrorCode StoreBlackBoxData(ITBDSV* view) override;
    ErrorCode CreatePopulatedDSV(int32 start, int32 length, PMString* viewName) override;
    TBRecordSets CollectRecordSets(int32 start, int32 length) override;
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

    // The view refilled with `recordSets` and its top-level wrapper (one reference).
    static ITBProductGroupWrapper* PopulateDSV(ITBDSV* view, const TBRecordSets* recordSets);
    // A failure reaches the user: in the debug log when it is on, and in an alert unless the
    // user cancelled.
    static void ShowFailure(const char* operation, const TBError& failure);
    // What a populate the user asked for said: its failure as an error, a note (products no
    // rule takes) as a warning; nothing for success without a word or a cancel.
    static void ShowPopulateMessage(ErrorCode result, const PMString& message);
    // The user's text naming rules whose content could not be placed, each once.
    static PMString UnplacedRulesText(const std::vector<WideString>& names);
    // Deletes [start, start + length) of `text`; the fields wholly inside no longer count as
    // placed, whichever document is in front. The delete command's result, the global error
    // code left clear.
    static ErrorCode DeletePlacedText(ITextModel* text, int32 start, int32 length);

private:
    // What one populate or update could not place, each named once: rules whose content
    // could not go in, and products (by key) that no rule of the set takes.
    struct Unplaced {
        std::vector<WideString> fRules;
        std::vector<PMString> fProducts;
        // And the keys of the records whose cards were taken out because the data no longer
        // holds them under their parent.
        std::vector<PMString> fCardsTakenOut;
        // And those of the cards whose content was placed again from their rules: whatever
        // the user changed in them went with the old content.
        std::vector<PMString> fCardsPlacedAgain;
        void AddRule(const WideString& name);
        void AddProduct(const PMString& key);
    };
    // The user's text for what `unplaced` names; empty when it names nothing.
    static PMString UnplacedText(const Unplaced& unplaced);

    // Places the node (and its children) at `position` through the set; the position after.
    int32 Populate_WalkWrapper_Insert(const WideString& ruleSetName, ITBProductGroupWrapper* node, int32 position,
                                      Unplaced* unplaced);
    int32 Populate_WalkWrapper(const WideString& ruleSetName, ITBProductGroupWrapper* node, int32 position,
                               Unplaced* unplaced);

    ErrorCode _ReApplyRuleSet(bool16 force, bool16* changed, RangeData* range, TBUpdateDocumentStats* stats);
    // The change of the story's length the call caused; rules that could not be placed go
    // to `unplaced`. `knownNode` (may be nil) is the range's node when its parent found it.
    int32 UpdateForMarker_ProcessRange(bool16 force, const RangeData& range, ITBProductGroupWrapper* root,
                                       ITBProductGroupWrapper* knownNode, bool16* changed, TBUpdateDocumentStats* stats,
                                       Unplaced& unplaced);
    void CharsInsertedOrDeleted(K2Vector<RangeData>& pending, int32 position, int32 delta) const;
    void RemoveRange(K2Vector<RangeData>& pending, const RangeData& range) const;
    void RangeProcessed(K2Vector<RangeData>& pending, const RangeData& range) const;
};
