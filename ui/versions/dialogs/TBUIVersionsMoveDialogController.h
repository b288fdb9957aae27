#pragma once
// The move dialog (508) on OK: the records of every chosen slot of every chosen version get
// the new slot values (one slot) and the new version (one version) in the versions' data
// source; key fields are never written, refusals are told once, and the versions refresh.

#include "ui/CDialogController.h"

class TBUIVersionsMoveDialogController : public CDialogController {
public:
    explicit TBUIVersionsMoveDialogController(IPMUnknown* boss) : CDialogController(boss) {}

    void ApplyDialogFields(IActiveContext* context, const WidgetID& button) override;
};
