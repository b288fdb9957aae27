#pragma once
// The row options dialog (312): whether the selected rows are populated once per record or
// once per group (and the grouping field), their type, the single-instance flag of header and
// footer rows and their delete option. Values that differ, and relational-record rows, open
// mixed and are written only once chosen. OK is one undo step.

#include "ui/CDialogController.h"

class ITBUIUtils;

class TBUITableRowAttributesDialogController : public CDialogController {
public:
    explicit TBUITableRowAttributesDialogController(IPMUnknown* boss) : CDialogController(boss) {}

    void InitializeDialogFields(IActiveContext* context) override;
    WidgetID ValidateDialogFields(IActiveContext* context) override;
    void ApplyDialogFields(IActiveContext* context, const WidgetID& button) override;

    // The group and row type lists on or off; the single-instance box follows the row type.
    static void SetGroupMode(ITBUIUtils* utils, bool16 on);
    static void FollowRowType(ITBUIUtils* utils);
};
