#pragma once
// The factory options dialog (370): two check boxes over bits 1 and 2 of the integer its
// opener hands it; the first on means bit 1 set, the second on means bit 2 clear. Other
// bits pass through.

#include "ui/CDialogController.h"

class TBUINewEditFactoryDialogController : public CDialogController {
public:
    static constexpr uint32 kFirstBit = 1;
    static constexpr uint32 kSecondBit = 2;

    explicit TBUINewEditFactoryDialogController(IPMUnknown* boss) : CDialogController(boss) {}

    void InitializeDialogFields(IActiveContext* context) override;
    WidgetID ValidateDialogFields(IActiveContext*) override { return kInvalidWidgetID; }
    void ApplyDialogFields(IActiveContext* context, const WidgetID& widget) override;
};
