#pragma once
// ITBUpdateSuite of a layout selection: the selected page items, their stories and
// everything below them. The stories are walked first (each story once for every selected
// frame that shows it), then the items. With formatting rules to be updated, the rule sets
// of the selection's stories and every placed rule frame in or below the selection are
// brought up to date before the fields.

#include "TBUpdateSuiteCSB.h"

#include "base/UID.h"

class ILayoutTarget;
class ITBTagProcessor;
class TBUpdateDocumentStats;

class TBPIUpdateSuiteCSB : public TBUpdateSuiteCSB {
public:
    explicit TBPIUpdateSuiteCSB(IPMUnknown* boss) : TBUpdateSuiteCSB(boss) {}

    bool16 CanUpdate() const override;
    ErrorCode Update(const K2Vector<PMString>& fieldNames, eApplyPaginationRulesPrefs paginationRules,
                     eApplyFormattingRulesPrefs formattingRules, bool16 showSummary) const override;
    ErrorCode UpdatePanel(K2Vector<PMString>& fieldNames) const override;
    ErrorCode DoVessamarkPriceUpdate() const override;
    ErrorCode DownloadImages(int16 flag) const override;

    // The selected page items, each followed by everything below it, parents first.
    UIDList GetCompleteUIDList() const;
    static void GetCompleteUIDList(const UIDRef& item, UIDList& list);
    static bool16 IsRuleFrame(const UIDRef& item);
    // The story a text frame shows; UIDRef::gNull for any other item.
    static UIDRef StoryFromSpline(const UIDRef& item);

private:
    ILayoutTarget* QueryLayoutTarget() const;
    UIDList SelectedItems() const;
    // The stories of every selected item, walked whole; kFailure without a layout target.
    ErrorCode ProcessStories(ITBTagProcessor* processor) const;
    // The frames of one item and of the items below it, then its text on a path.
    static void ProcessItem(const UIDRef& item, ITBTagProcessor* processor);
    ErrorCode _Update(const K2Vector<PMString>& fieldNames, eApplyPaginationRulesPrefs paginationRules,
                      eApplyFormattingRulesPrefs formattingRules, TBUpdateDocumentStats* stats) const;
    ErrorCode _RegularFieldUpdate(const K2Vector<PMString>& fieldNames, eApplyPaginationRulesPrefs paginationRules,
                                  eApplyFormattingRulesPrefs formattingRules, TBUpdateDocumentStats* stats) const;
};
