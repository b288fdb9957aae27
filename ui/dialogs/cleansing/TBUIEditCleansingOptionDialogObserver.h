#pragma once
// The cleansing option editor's observer: the dialog's buttons, and the kind list, whose
// choice shows that kind's panel with its find-what text selected for typing over.

#include "ui/CSelectableDialogObserver.h"

class TBUIEditCleansingOptionDialogObserver : public CSelectableDialogObserver {
public:
    explicit TBUIEditCleansingOptionDialogObserver(IPMUnknown* boss) : CSelectableDialogObserver(boss) {}

    void AutoAttach() override;
    void AutoDetach() override;
    void Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy) override;
};
