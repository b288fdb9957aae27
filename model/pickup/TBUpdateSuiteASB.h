#pragma once
// ITBUpdateSuite on the host's abstract selection boss: every operation goes to the
// concrete suites of the selection through the host's forwarding templates (actions
// through Process, tests through AnyCSBSupports), arguments bound by reference so that
// UpdatePanel's list is the caller's own. No logic and no state of its own.

#include "ITBUpdateSuite.h"

#include "objectmodel/CPMUnknown.h"

class TBUpdateSuiteASB : public CPMUnknown<ITBUpdateSuite> {
public:
    explicit TBUpdateSuiteASB(IPMUnknown* boss) : CPMUnknown<ITBUpdateSuite>(boss) {}

    bool16 CanUpdate() const override;
    ErrorCode Update(const K2Vector<PMString>& fieldNames, eApplyPaginationRulesPrefs paginationRules,
                     eApplyFormattingRulesPrefs formattingRules, bool16 showSummary) const override;
    bool16 CanUpdatePanel() const override;
    ErrorCode UpdatePanel(K2Vector<PMString>& fieldNames) const override;
    bool16 CanDoVessamarkUpdate() const override;
    ErrorCode DoVessamarkPriceUpdate() const override;
    ErrorCode DoTorvickPickup(const PMString& firstLanguage, const PMString& secondLanguage) const override;
    bool16 CanDoCellSelectionPickup() const override;
    ErrorCode DoCellSelectionPickup(ITBProject* project, const PMString& fieldNames, const PMString& lookupFieldName,
                                    bool16 deleteSurroundingText, const PMString& prefix, const PMString& suffix,
                                    eCellSelectionAffectType mode) const override;
    ErrorCode DownloadImages(int16 flag) const override;
};
