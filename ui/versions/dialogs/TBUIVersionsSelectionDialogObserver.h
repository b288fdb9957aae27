#pragma once
// The version selection dialog's observer: sets the radio buttons from the frames' actions and
// fills the table when the dialog opens, and fills it again, ticks from the containers, when
// the user switches between copy to and move to.

#include "ui/CDialogObserver.h"

class TBUIVersionsSelectionDialogObserver : public CDialogObserver {
public:
    explicit TBUIVersionsSelectionDialogObserver(IPMUnknown* boss) : CDialogObserver(boss) {}

    void AutoAttach() override;
    void AutoDetach() override;
    void Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy) override;

private:
    void Follow(bool attach);
};
