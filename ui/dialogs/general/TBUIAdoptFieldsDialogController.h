#pragma once
// The missing records question (364): the controller leaves everything to the dialog's
// observer, which records the closing button.

#include "ui/CDialogController.h"

class TBUIAdoptFieldsDialogController : public CDialogController {
public:
    explicit TBUIAdoptFieldsDialogController(IPMUnknown* boss) : CDialogController(boss) {}
};
