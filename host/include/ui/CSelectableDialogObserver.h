#pragma once
// Base of selectable dialogs' observers: the dialog's OK and Cancel, and the selection
// list, whose choice shows the chosen panel.

#include "ui/CDialogObserver.h"

class CSelectableDialogObserver : public CDialogObserver {
public:
    explicit CSelectableDialogObserver(IPMUnknown* boss, PMIID attachIID = IID_IOBSERVER)
        : CDialogObserver(boss, attachIID)
    {
    }

    void AutoAttach() override;
    void AutoDetach() override;
    void Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy) override;
};
