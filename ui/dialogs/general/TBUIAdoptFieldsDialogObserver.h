#pragma once
// The missing records question's three buttons: a press of one stores its widget ID in the
// dialog's integer data and closes the dialog. Not a CDialogObserver, so OK is one of the
// three answers rather than the host's OK path.

#include "ui/AbstractDialogObserver.h"

class TBUIAdoptFieldsDialogObserver : public AbstractDialogObserver {
public:
    explicit TBUIAdoptFieldsDialogObserver(IPMUnknown* boss) : AbstractDialogObserver(boss) {}

    void AutoAttach() override;
    void AutoDetach() override;
    // Only a press answers: a button selected or let go by code leaves the question open.
    void Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy) override;
};
