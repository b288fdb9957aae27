#pragma once
// The page-level formatting dialog over the page items selected in the front layout: the
// keys always given two decimal places and those always given none, shown as the items go
// by them (a frame by its page's; "mixed" where they differ) and written back for every
// item in one step the user can undo. A list still showing "mixed" leaves each item's own
// list as it was.

#include "base/UID.h"
#include "ui/CDialogController.h"

class TBUIPageLevelFormattingDialogController : public CDialogController {
public:
    explicit TBUIPageLevelFormattingDialogController(IPMUnknown* boss) : CDialogController(boss) {}

    void InitializeDialogFields(IActiveContext* context) override;
    WidgetID ValidateDialogFields(IActiveContext*) override { return kInvalidWidgetID; }
    void ApplyDialogFields(IActiveContext* context, const WidgetID& widget) override;

private:
    UIDList fItems;
    bool fTwoDecimalsMixed = false;
    bool fWholeNumbersMixed = false;
};
