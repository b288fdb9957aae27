#pragma once
// The search and replace fields dialog's own OK button (resource 310): it confirms the
// dialog through the controller's checks, which keep it open on a refused choice.

#include "ui/CDialogObserver.h"

class TBUISearchReplaceDialogObserver : public CDialogObserver {
public:
    explicit TBUISearchReplaceDialogObserver(IPMUnknown* boss) : CDialogObserver(boss) {}

    void AutoAttach() override;
    void AutoDetach() override;
    void Update(MessageID change, ISubject* subject, PMIID protocol, void* changedBy) override;
};
