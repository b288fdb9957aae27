#pragma once
// Base of dialog observers: watches the dialog's OK and Cancel buttons and runs the
// dialog's OK path (validate, apply, close) and Cancel path for them. Observers of the
// plug-ins call these bases first, then look at their own widgets.

#include "ui/AbstractDialogObserver.h"

class CDialogObserver : public AbstractDialogObserver {
public:
    explicit CDialogObserver(IPMUnknown* boss, PMIID attachIID = IID_IOBSERVER)
        : AbstractDialogObserver(boss, attachIID)
    {
    }

    void AutoAttach() override;
    void AutoDetach() override;
    void Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy) override;
};
