#pragma once
// The save preset dialog (336) and the delete preset dialog (338) of a data source view
// (UID data). The save dialog stores the chosen parts of the view as a named preset, or,
// in its file mode (boolean data true), in a file the model asks for; the delete dialog
// deletes one of the project's presets, listed after the list's two fixed entries.

#include "base/BaseTypes.h"
#include "ui/CDialogController.h"

class ITBUIUtils;

class TBUIPresetDialogController : public CDialogController {
public:
    explicit TBUIPresetDialogController(IPMUnknown* boss) : CDialogController(boss) {}

    void InitializeDialogFields(IActiveContext* context) override;
    // No part chosen, or no name for a preset: the name box keeps the focus.
    WidgetID ValidateDialogFields(IActiveContext* context) override;
    void ApplyDialogFields(IActiveContext* context, const WidgetID& button) override;

    // The view-part flags of the ticked boxes.
    static int32 ChosenParts(const ITBUIUtils* utils);
};

class TBUIDeletePresetDialogController : public CDialogController {
public:
    explicit TBUIDeletePresetDialogController(IPMUnknown* boss) : CDialogController(boss) {}

    void InitializeDialogFields(IActiveContext* context) override;
    // One of the fixed entries names no preset: the list keeps the focus.
    WidgetID ValidateDialogFields(IActiveContext* context) override;
    void ApplyDialogFields(IActiveContext* context, const WidgetID& button) override;
};
