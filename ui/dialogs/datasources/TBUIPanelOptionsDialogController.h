#pragma once
// A panel's options (resource 366), modal, opened from a panel's right-click menu with nothing
// handed: the front data source panel's name, how many of its data source's records it shows
// and whether they are sorted, grouped or filtered, and whether it is locked. OK locks or
// unlocks it; without a data source panel there is nothing to change.

#include "ui/CDialogController.h"

class TBUIPanelOptionsDialogController : public CDialogController {
public:
    explicit TBUIPanelOptionsDialogController(IPMUnknown* boss) : CDialogController(boss) {}

    void InitializeDialogFields(IActiveContext* context) override;
    void ApplyDialogFields(IActiveContext* context, const WidgetID& button) override;
};
