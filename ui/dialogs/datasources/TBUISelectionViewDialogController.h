#pragma once
// The selection view (resource 344), modeless: the panel whose view the boss's UID data names,
// how many of its records are selected, and each selected record as its first fields show it
// ("TB-100 | Oak Desk Lamp | $49.90"), in the panel's order.

#include "ui/CDialogController.h"

class TBUISelectionViewDialogController : public CDialogController {
public:
    explicit TBUISelectionViewDialogController(IPMUnknown* boss) : CDialogController(boss) {}

    void InitializeDialogFields(IActiveContext* context) override;
};
