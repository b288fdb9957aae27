#pragma once
// The controller of the plug-in's own dialogs: the host's steps, the result kept, and the
// step handed to the boss's ITBUIDialog.

#include "ui/CDialogController.h"

class TBUIDialogController : public CDialogController {
public:
    explicit TBUIDialogController(IPMUnknown* boss) : CDialogController(boss) {}

    void InitializeDialogFields(IActiveContext* context) override;
    WidgetID ValidateDialogFields(IActiveContext* context) override;
    void ApplyDialogFields(IActiveContext* context, const WidgetID& widget) override;
};
