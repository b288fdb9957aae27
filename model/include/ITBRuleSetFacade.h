#pragma once
// The formatting-rule side of a story: the rule set applied to it, the records placed into
// its text through that set (each between a start and an end record marker that remember
// the records and the rule), bringing them up to date, and handing the set on to a copy of
// the story. The facade keeps nothing itself: all of it lives in the story.

#include "TBID.h"
#include "base/PMString.h"
#include "base/UID.h"
#include "base/WideString.h"
#include "objectmodel/IPMUnknown.h"

class ITBDSV;
class ITBProductGroupWrapper;
class ITBRuleData;
class ITextModel;
class RangeData;
class TBRecordSets;
class TBUpdateDocumentStats;

class ITBRuleSetFacade : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBRULESETFACADE;

    // Names the rule set applied to the story through the set-applied-rule-set command,
    // processed at once; an empty name detaches it. 0 when nothing had to change or the
    // command succeeded; otherwise its error code, with the global error code reset.
    virtual ErrorCode ProcessSetAppliedRuleSetCmd(const WideString& ruleSetName) const = 0;
    // As ReApplyRuleSet, but every placed rule counts as out of date.
    virtual ErrorCode ForceReapplyRuleSet(bool16* changed, RangeData* range, TBUpdateDocumentStats* stats) = 0;
    // Brings the top-level record ranges inside `range` (the whole story when nil) up to date
    // with the data kept in the story's black box, as one undo step. `changed` (may be nil)
    // is set to true when the text changed and never back; `stats` (may be nil) counts each
    // placed rule found out of date. A failure is shown unless the user cancelled, and its
    // code is the answer.
    virtual ErrorCode ReApplyRuleSet(bool16* changed, RangeData* range, TBUpdateDocumentStats* stats) = 0;
    // The name of the rule set applied to the story; empty when none.
    virtual WideString GetAppliedRuleSet() const = 0;
    // Replaces `range` with the wrapper's records, each placed through the best rule of the
    // applied set, and keeps the view's state in the story's black box. A rule that cannot
    // be placed leaves its record range empty and is named in `errorText`, the rest still
    // placed. Otherwise 0, or an error code with its reason in `errorText`.
    virtual ErrorCode Populate(ITBDSV* view, ITBProductGroupWrapper* wrapper, const RangeData& range,
                               PMString& errorText) = 0;
    // Gives `targetStory` this story's rule set and black-box data when the host next runs
    // scheduled commands. 0 when scheduled; otherwise the error code, with the global error
    // code reset.
    virtual ErrorCode ScheduleCopyStoryData(const UIDRef& targetStory) const = 0;
    // Keeps the view's state in the story's black box; 1 when the view cannot give it.
    virtual ErrorCode StoreBlackBoxData(ITBDSV* view) = 0;
    // Opens a new, uniquely named view of the records placed in [start, start + length)
    // (length -1: to the story's end), made from the story's black box; its name goes to
    // `viewName` (may be nil). An error code, and no view, on failure.
    virtual ErrorCode CreatePopulatedDSV(int32 start, int32 length, PMString* viewName) = 0;
    // The record sets stored in every record range in [start, start + length), nested ones
    // included, enclosed ranges first; duplicates stay.
    virtual TBRecordSets CollectRecordSets(int32 start, int32 length) = 0;
    // The product/group wrapper tree of the records of the record range that starts at
    // `range`'s start, read through the view the story keeps: its root (one reference for the
    // caller), with `node` (may be null) set to the range's own node (one reference, null when
    // the root no longer holds it). Null on failure, which is shown; `node` is then left.
    virtual ITBProductGroupWrapper* QueryWrapperForRange(const RangeData& range, ITBProductGroupWrapper** node) = 0;
    // Replaces [position, position + length) of the story with a snippet rule's content for
    // the wrapper's records, as one undo step; `length` becomes the length the content takes
    // and `position` stays. False for a rule that is not a snippet rule (errorText left) and
    // for a failure (its reason in errorText), both leaving the text as it was.
    virtual bool16 InsertRuleIntoText(ITBRuleData* rule, ITBProductGroupWrapper* wrapper, int32& position,
                                      int32& length, PMString& errorText) = 0;
    // Replaces `range` of `text` (any story of `document`) with the rule named `ruleName`,
    // keeping a paragraph boundary behind it meanwhile, as one undo step: a failure leaves
    // the text as it was. `insertedLength` (may be null) gets the length placed; `rule` is
    // not consulted. 0, or the first failing step's code (1 without a rules manager), with
    // the reason in `errorText` when one is given.
    virtual ErrorCode InsertFormattingRuleIntoTextRange(ITBRuleData* rule, const WideString& ruleName,
                                                        ITBProductGroupWrapper* wrapper, const UIDRef& document,
                                                        ITextModel* text, const RangeData& range,
                                                        int32* insertedLength, bool16 removeMarkers,
                                                        PMString* errorText) = 0;
    // As InsertFormattingRuleIntoTextRange for scripts: the rule is looked up by name first,
    // and a document without it answers 1 with "does not exist - <name>" and the text
    // unchanged. Otherwise 0, or the failing step's code with its message in errorText.
    virtual ErrorCode Lua_InsertFormattingRule(const WideString& ruleName, ITBProductGroupWrapper* wrapper,
                                               const UIDRef& document, ITextModel* text, const RangeData& range,
                                               PMString& errorText) = 0;
    // Runs the rule's script with the wrapper's records (may be null) into `text` at
    // `position` through the rule script runner, without system access: the script came
    // with the document. With removeMarkers the inserted text loses its field markers and
    // placed counts stay. 1 without a runner; the runner's code and text when it fails.
    virtual ErrorCode InsertScriptRule(ITBRuleData* rule, ITBProductGroupWrapper* wrapper, ITextModel* text,
                                       int32 position, bool16 removeMarkers, PMString& errorText) = 0;
    // A host note at the record range [start, start + length) saying where it is, which
    // record sets and level its start marker keeps, and the view opened with its records.
    virtual void CreateDebugNote(int32 start, int32 length) = 0;
    // CreateDebugNote for every record range of the story, nested ones included.
    virtual void CreateDebugNotes() = 0;
};
