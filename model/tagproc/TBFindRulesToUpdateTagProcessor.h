#pragma once
// Before the update pass: remembers every formatting rule that holds a field marker or a
// tagged frame the update concerns (a stand-alone rule by its frame, a rule placed in text
// by its range), then re-applies exactly those rules, each once.
//
// The formatting-rule services are reached through the protected operations at the end, one
// per service asked. A rule update that fails is written to the log with its reason.

#include "TBFilteredUpdateTagProcessor.h"

#include "base/K2Vector.h"
#include "base/UID.h"
#include "text/TextRange.h"

#include <map>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class IHierarchy;
class ITBProductGroupWrapper;
class TBUpdateDocumentStats;

class TBFindRulesToUpdateTagProcessor : public TBFilteredUpdateTagProcessor {
public:
    // `stats` is not owned; it may be null.
    TBFindRulesToUpdateTagProcessor(ITBProductGroupWrapper* wrapper, TBUpdateDocumentStats* stats);
    TBFindRulesToUpdateTagProcessor(const PMString& projectName, const PMString& fieldName,
                                    TBUpdateDocumentStats* stats);
    // Restricted to the named data sources; all of them when the list is empty.
    TBFindRulesToUpdateTagProcessor(const K2Vector<PMString>& projectNames, TBUpdateDocumentStats* stats);
    ~TBFindRulesToUpdateTagProcessor() override;

    bool16 ProcessTag(ITextModel* story, int32 start, int32 length, ITBTagBoundsAttrData* startMarker,
                      ITBTagBoundsAttrData* endMarker, bool16 insideRange) override;
    bool16 ProcessAdornedStory(ITextModel* story, int32 lastIndex, ITBPageItemData* data) override;
    bool16 ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* data) override;
    bool16 RequiresRuleSetProcessing() override;
    bool16 ProcessRuleSetStory(ITextModel* story, RangeData* range) override;
    bool16 ShouldProcessIndividualTags(ITextModel* story) override;

    // Stores the rule placed in text that holds the range, when there is one.
    void ProcessTagInRuleSet(ITextModel* story, int32 start, int32 length);
    // A range lying inside one stored already is not stored: the outer rule's update
    // rewrites it anyway, and updating it as well would work on positions the outer update
    // has moved. Ranges the new one holds are dropped for the same reason.
    void StoreTextRange(ITextModel* story, int32 start, int32 length);
    void StoreRuleSpline(const UIDRef& frame);
    void RemoveRangesInsideOfThisOne(ITextModel* story, int32 start, int32 length);

    // Re-applies the stored rules: stand-alone ones in the order found, rules in text from
    // the end of each story towards its start, so that an update, which changes the length
    // of its range, does not move the ranges still to come. The lists stay.
    void UpdateRules();
    void UpdateStandaloneRules();
    void UpdateRulesInRuleSets();
    void UpdateRuleTextRange(const InDesign::TextRange& range);
    // Stories in a fixed order (by UID), then by start.
    static bool SortCompareProc(const InDesign::TextRange& a, const InDesign::TextRange& b);

    const UIDList& GetRuleFrames() const { return fRuleFrames; }
    const K2Vector<InDesign::TextRange>& GetRuleTextRanges() const;

protected:
    // The formatting-rule services. The story (one reference) and range of the rule placed
    // in text that holds [start, start + length) of the story, or that holds the anchored
    // frame; null when none.
    virtual ITextModel* QueryRuleTextRange(ITextModel* story, int32& start, int32& length);
    virtual ITextModel* QueryRuleTextRange(const UIDRef& frame, int32& start, int32& length);
    // The stand-alone rule frame whose story this is, or the rule frame holding the item;
    // UIDRef::gNull when none.
    virtual UIDRef GetRuleForTextRange(ITextModel* story);
    virtual UIDRef FindRuleSpline(IHierarchy* item);
    // Re-applies the stand-alone rules of the listed frames whose rule or data changed;
    // the error code, with its text in `error`.
    virtual ErrorCode UpdatePageItemIfNecessary(UIDList& ruleFrames, PMString& error, TBUpdateDocumentStats* stats);
    // Re-applies the rule sets placed in the range; the error code.
    virtual ErrorCode UpdateRuleSetForTextRange(ITextModel* story, int32 start, int32 length,
                                                TBUpdateDocumentStats* stats);

private:
    UIDList fRuleFrames;
    std::unordered_set<uint32> fRuleFrameUIDs;
    // Every range ever stored, in the order stored, each flagged once it is taken out, so
    // that taking one out moves none of the others; the list of those kept is made from it
    // when next asked for.
    std::vector<InDesign::TextRange> fStoredRanges;
    std::vector<bool> fRemoved;
    mutable K2Vector<InDesign::TextRange> fRuleTextRanges;
    mutable bool fRuleTextRangesStale = false;
    // Each story's kept ranges by start, to their places in fStoredRanges. As none holds
    // another, their ends grow with their starts: the range starting last at or before a
    // position is the only one that may hold what starts there.
    std::unordered_map<uint32, std::map<int32, size_t>> fRangesByStory;
    TBUpdateDocumentStats* fStats = nullptr;
};
