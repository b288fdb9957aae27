#pragma once
// The rule set dialog: one name for a new rule set, a renamed one or a duplicate. The opener
// hands in the name (empty for a new set) and whether to duplicate; a name that is blank, or
// that another rule set of the document already has, is refused on the name field.

#include "base/PMString.h"
#include "ui/CDialogController.h"

class TBUIFormattingRulesRuleSetDialogController : public CDialogController {
public:
    explicit TBUIFormattingRulesRuleSetDialogController(IPMUnknown* boss) : CDialogController(boss) {}

    void InitializeDialogFields(IActiveContext* context) override;
    WidgetID ValidateDialogFields(IActiveContext* context) override;
    void ApplyDialogFields(IActiveContext* context, const WidgetID& button) override;

private:
    PMString fOldName;
};
