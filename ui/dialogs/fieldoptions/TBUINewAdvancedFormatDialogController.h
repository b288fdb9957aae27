#pragma once
// The advanced number format dialog (408): the parts of a format (separators, precision,
// prefix, suffix, characters to remove, strip trailing zeros) turned on OK into the
// bracketed keyword text that the model's numeric options read as a custom mask, one entry
// per line, in the dialog's string data.

#include "base/PMString.h"
#include "ui/CDialogController.h"

class ITBUIUtils;

class TBUINewAdvancedFormatDialogController : public CDialogController {
public:
    explicit TBUINewAdvancedFormatDialogController(IPMUnknown* boss) : CDialogController(boss) {}
    ~TBUINewAdvancedFormatDialogController() override = default;

    // Empty boxes get the system separators and precision "2"; the result is emptied, so a
    // cancelled dialog yields nothing.
    void InitializeDialogFields(IActiveContext* context) override;
    // Any input is a format.
    WidgetID ValidateDialogFields(IActiveContext* context) override;
    void ApplyDialogFields(IActiveContext* context, const WidgetID& button) override;

    // The format text of what the dialog's widgets hold: "[KEYWORD=value]" for each box with
    // text, in the boxes' order, then "[STRIPTRAILINGZEROS=YES]" when that box is ticked;
    // values exactly as typed.
    static PMString BuildFormat(const ITBUIUtils* utils);
};
