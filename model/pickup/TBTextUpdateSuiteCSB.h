#pragma once
// ITBUpdateSuite of a text selection: every operation works on the selected range widened
// so that a field marker the selection or the caret touches is covered whole (a single
// selected character also takes the one before it). A story carrying a formatting rule set
// is updated through its rule set when formatting rules are to be updated.

#include "TBUpdateSuiteCSB.h"

#include "base/UID.h"

class ITBTagProcessor;
class ITextModel;
class TBUpdateDocumentStats;

class TBTextUpdateSuiteCSB : public TBUpdateSuiteCSB {
public:
    explicit TBTextUpdateSuiteCSB(IPMUnknown* boss) : TBUpdateSuiteCSB(boss) {}

    bool16 CanUpdate() const override;
    ErrorCode Update(const K2Vector<PMString>& fieldNames, eApplyPaginationRulesPrefs paginationRules,
                     eApplyFormattingRulesPrefs formattingRules, bool16 showSummary) const override;
    ErrorCode UpdatePanel(K2Vector<PMString>& fieldNames) const override;
    ErrorCode DoVessamarkPriceUpdate() const override;
    ErrorCode DownloadImages(int16 flag) const override;

    // The widened range, both ends inclusive; false without a story.
    bool16 GetSelectionRange(int32& first, int32& last) const;
    // The rule frames (or, outside rules, the frames) that show [first, last], each once.
    static UIDList TextRangeToSplineList(ITextModel* story, int32 first, int32 last);
    bool16 HasOnlyRulesSelected() const;
    bool16 HasOnlyNonRulesSelected() const;

private:
    // The text target's story (one reference), or null.
    ITextModel* QueryTextModel() const;
    ErrorCode CallTagProcessorForSelection(ITBTagProcessor* processor) const;
    ErrorCode _Update(const K2Vector<PMString>& fieldNames, eApplyPaginationRulesPrefs paginationRules,
                      eApplyFormattingRulesPrefs formattingRules, TBUpdateDocumentStats* stats) const;
    ErrorCode _StandardTextUpdate(const K2Vector<PMString>& fieldNames, eApplyPaginationRulesPrefs paginationRules,
                                  TBUpdateDocumentStats* stats) const;
};
