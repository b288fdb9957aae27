#pragma once
// The key finder dialog on one data source: OK marks every key of its records found in the
// front document's text up as that record's key field, with the two texts (which may name
// fields in square brackets) placed before and after it, in one step the user can undo.

#include "ui/CDialogController.h"

class TBUIKeyFinderDialogController : public CDialogController {
public:
    explicit TBUIKeyFinderDialogController(IPMUnknown* boss) : CDialogController(boss) {}

    WidgetID ValidateDialogFields(IActiveContext*) override { return kInvalidWidgetID; }
    void ApplyDialogFields(IActiveContext* context, const WidgetID& widget) override;
};
