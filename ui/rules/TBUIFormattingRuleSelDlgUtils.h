#pragma once
// The formatting rule dialog's utilities: the operator names of rule filters.

#include "ITBUIFormattingRuleSelDlgUtils.h"
#include "objectmodel/CPMUnknown.h"

class TBUIFormattingRuleSelDlgUtils : public CPMUnknown<ITBUIFormattingRuleSelDlgUtils> {
public:
    explicit TBUIFormattingRuleSelDlgUtils(IPMUnknown* boss) : CPMUnknown<ITBUIFormattingRuleSelDlgUtils>(boss) {}

    PMString GetOperatorName(int32 code) const override;
    int32 GetOperatorIndex(const PMString& name) const override;
};
